# msgfmt --check on one PO file; fails on any error, and on untranslated or fuzzy messages.
execute_process(COMMAND ${MSGFMT} --check --statistics -o /dev/null ${PO}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "msgfmt --check failed on ${PO}")
endif()
if(err MATCHES "untranslated|fuzzy")
  message(FATAL_ERROR "${PO} has untranslated or fuzzy messages")
endif()
