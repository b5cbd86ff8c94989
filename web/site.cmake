# Lays out the site (cmake -P, from web/CMakeLists.txt): the page, the module's script and its
# WebAssembly, and the show's data with a list of its files for the page to fetch.
get_filename_component(module_dir ${MODULE} DIRECTORY)
get_filename_component(module_name ${MODULE} NAME_WE)
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE}/data)
file(COPY ${PAGE} ${module_dir}/${module_name}.js ${module_dir}/${module_name}.wasm
     DESTINATION ${SITE})
file(GLOB data_files RELATIVE ${DATA} ${DATA}/*)
list(SORT data_files)
set(listing "")
foreach(name ${data_files})
  if(NOT IS_DIRECTORY ${DATA}/${name})
    file(COPY ${DATA}/${name} DESTINATION ${SITE}/data)
    string(APPEND listing "${name}\n")
  endif()
endforeach()
file(WRITE ${SITE}/data/files.txt ${listing})
