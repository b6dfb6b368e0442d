# Run by CPack on the staged install tree before it is packed, to give it the layout Debian
# wants: the binary stripped as dh_strip strips it, the manual page compressed and the changelog
# beside the docs, both with gzip -9n (no name or time stamp inside, so the same sources give the
# same package).
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(page "${root}/share/man/man1/morvel.1")
set(docs "${root}/share/doc/morvel")
set(binary "${root}/bin/morvel")
if(NOT EXISTS "${binary}" OR NOT EXISTS "${page}" OR NOT IS_DIRECTORY "${docs}")
  message(FATAL_ERROR "stage: no staged binary, manual page or docs under ${root}")
endif()

execute_process(COMMAND "${CPACK_MORVEL_STRIP}" --remove-section=.comment --remove-section=.note
  "${binary}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "stage: strip of ${binary} failed")
endif()

function(gzip_into source target)
  execute_process(COMMAND gzip -9n -c "${source}" OUTPUT_FILE "${target}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "stage: gzip of ${source} failed")
  endif()
  file(CHMOD "${target}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

gzip_into("${page}" "${page}.gz")
file(REMOVE "${page}")
gzip_into("${CMAKE_CURRENT_LIST_DIR}/changelog" "${docs}/changelog.gz")
