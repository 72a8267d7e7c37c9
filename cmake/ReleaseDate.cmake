# The release date in FORMAT (string(TIMESTAMP) placeholders, UTC). Reproducible:
# SOURCE_DATE_EPOCH when set, else the date of the checked-out commit, else the configure day.
function(quillon_release_date out format)
  if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    find_package(Git QUIET)
    if(GIT_FOUND)
      execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                      OUTPUT_VARIABLE commit_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                      RESULT_VARIABLE git_status ERROR_QUIET)
    endif()
    if(GIT_FOUND AND git_status EQUAL 0 AND commit_epoch MATCHES "^[0-9]+$")
      # string(TIMESTAMP) formats SOURCE_DATE_EPOCH instead of the current time; set only for
      # this one call.
      set(ENV{SOURCE_DATE_EPOCH} ${commit_epoch})
      set(borrowed_epoch TRUE)
    endif()
  endif()
  string(TIMESTAMP date "${format}" UTC)
  if(borrowed_epoch)
    unset(ENV{SOURCE_DATE_EPOCH})
  endif()
  set(${out} ${date} PARENT_SCOPE)
endfunction()
