# cmake -DLUPDATE=<lupdate> -DSOURCE_DIR=<source tree> -DWORK_DIR=<scratch folder> -P check-translations.cmake
# The English catalogue is complete: no entry of the catalogue in the repository is
# left unfinished, and collecting the texts of today's sources into a copy of it adds
# no new (so untranslated) entry: every text someone added has its English.
set(ts ${SOURCE_DIR}/src/resources/translations/zovoz_en.ts)

function(unfinished_entries file out)
  file(READ ${file} text)
  string(REGEX MATCHALL "<message[^>]*>[ \t\r\n]*(<comment>[^<]*</comment>|<extracomment>[^<]*</extracomment>|[ \t\r\n])*<source>[^<]*</source>[^<]*(<[a-z]*comment>[^<]*</[a-z]*comment>[^<]*)*<translation type=\"unfinished\"" found "${text}")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(report label entries)
  list(LENGTH entries count)
  if(count GREATER 0)
    set(lines "")
    foreach(entry ${entries})
      string(REGEX MATCH "<source>[^<]*</source>" source "${entry}")
      string(APPEND lines "\n  ${source}")
    endforeach()
    message(FATAL_ERROR "${label}: ${count} text(s) without English:${lines}")
  endif()
endfunction()

unfinished_entries(${ts} in_repository)
report("zovoz_en.ts in the repository" "${in_repository}")

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
configure_file(${ts} ${WORK_DIR}/zovoz_en.ts COPYONLY)
execute_process(
  COMMAND ${LUPDATE} -silent -locations none -no-obsolete -source-language zh_CN -target-language en
          ${SOURCE_DIR}/src ${SOURCE_DIR}/tools/artgen -ts ${WORK_DIR}/zovoz_en.ts
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status})")
endif()
unfinished_entries(${WORK_DIR}/zovoz_en.ts in_sources)
report("texts in the sources (run the target zovoz_lupdate and translate)" "${in_sources}")
