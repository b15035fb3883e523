# cmake -DSITE_DIR=... -DTEMPLATE=web/sw.js -P stamp_service_worker.cmake
# Writes SITE_DIR/sw.js from the template: the file list is every file of the site (the page's
# folder "./" first), the version a hash over their names and contents, so any changed byte
# gives the offline copy a new version.
file(GLOB_RECURSE site_files RELATIVE "${SITE_DIR}" "${SITE_DIR}/*")
list(REMOVE_ITEM site_files sw.js)
# Build markers such as .assembled are no part of the page.
list(FILTER site_files EXCLUDE REGEX "(^|/)\\.")
list(SORT site_files)
set(digest_input "")
set(file_list "'./'")
foreach(file IN LISTS site_files)
  file(SHA256 "${SITE_DIR}/${file}" file_hash)
  string(APPEND digest_input "${file} ${file_hash}\n")
  string(APPEND file_list ", './${file}'")
endforeach()
file(READ "${TEMPLATE}" template_text)
string(APPEND digest_input "${template_text}")
string(SHA256 site_hash "${digest_input}")
string(SUBSTRING "${site_hash}" 0 16 site_version)
string(REPLACE "@RVFIT_SITE_VERSION@" "${site_version}" text "${template_text}")
string(REPLACE "/* @RVFIT_SITE_FILES@ */" "${file_list}" text "${text}")
# Unchanged files keep their time stamp, so an unchanged site is not copied again.
file(CONFIGURE OUTPUT "${SITE_DIR}/sw.js" CONTENT "${text}" @ONLY)
