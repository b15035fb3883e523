# The page's offline copy, added to the site after everything else: the manifest, the worker's
# registration and the scalable icon, then sw.js stamped with a hash of the finished site.
# Runs on every build, since any file of the site may have changed; the stamp is cheap.
# web/ assembles the site here.
set(site_dir ${CMAKE_BINARY_DIR}/site)
set(RVFIT_OFFLINE_FILES
  ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest
  ${PROJECT_SOURCE_DIR}/web/offline.js
  ${PROJECT_SOURCE_DIR}/assets/rvfit.svg)
add_custom_target(rvfit_offline ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${RVFIT_OFFLINE_FILES} ${site_dir}/
  COMMAND ${CMAKE_COMMAND} -DSITE_DIR=${site_dir} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/sw.js
          -P ${PROJECT_SOURCE_DIR}/cmake/stamp_service_worker.cmake
  DEPENDS rvfit_site
  COMMENT "Stamping the offline copy of ${site_dir}"
  VERBATIM)
