# The page's offline copy, added to RVFIT_SITE_DIR after everything else (web/ includes this):
# the manifest, the worker's registration and the scalable icon, then sw.js stamped with a hash
# of the finished site.
# Runs whenever the site target is built, since any file of the site may have changed; the
# stamp is cheap and leaves an unchanged sw.js untouched.
add_custom_command(TARGET rvfit_site POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest
          ${PROJECT_SOURCE_DIR}/web/offline.js ${PROJECT_SOURCE_DIR}/assets/rvfit.svg ${RVFIT_SITE_DIR}/
  COMMAND ${CMAKE_COMMAND} -DSITE_DIR=${RVFIT_SITE_DIR} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/sw.js
          -P ${PROJECT_SOURCE_DIR}/cmake/stamp_service_worker.cmake
  COMMENT "Stamping the offline copy of ${RVFIT_SITE_DIR}"
  VERBATIM)
