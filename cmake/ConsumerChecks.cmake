# Tests of a library user's view (tests/consumer/check.sh): the README shows the first programs
# built here; the build is installed into a prefix of the build tree, then the C++ program is
# built and run against it with the CMake package, with pkg-config and with the source tree as a
# subproject, and the Java one against the installed jar under -Xcheck:jni. Native builds only;
# scripts/test.sh turns them on in its release configuration.
set(QUOR_CONSUMER_SCRIPT ${PROJECT_SOURCE_DIR}/tests/consumer/check.sh)
set(QUOR_CONSUMER_WORK ${PROJECT_BINARY_DIR}/consumer)
set(QUOR_CONSUMER_ENV CXX=${CMAKE_CXX_COMPILER} CMAKE_GENERATOR=${CMAKE_GENERATOR}
                      QUOR_LIBDIR=${CMAKE_INSTALL_LIBDIR})
set(steps readme install find-package pkg-config subdirectory)
if(Java_FOUND AND QUOR_BUILD_JAVA)
  list(APPEND steps java)
  list(APPEND QUOR_CONSUMER_ENV JAVA=${Java_JAVA_EXECUTABLE} JAVAC=${Java_JAVAC_EXECUTABLE}
                                JAR=${Java_JAR_EXECUTABLE})
endif()
foreach(step ${steps})
  add_test(NAME consumer_${step}
           COMMAND bash ${QUOR_CONSUMER_SCRIPT} ${step} ${PROJECT_BINARY_DIR} ${QUOR_CONSUMER_WORK})
  set_tests_properties(consumer_${step} PROPERTIES ENVIRONMENT "${QUOR_CONSUMER_ENV}")
  if(step STREQUAL install)
    set_tests_properties(consumer_${step} PROPERTIES FIXTURES_SETUP quor_installed)
  elseif(NOT step MATCHES "readme|subdirectory")
    set_tests_properties(consumer_${step} PROPERTIES FIXTURES_REQUIRED quor_installed)
  endif()
endforeach()
set_tests_properties(consumer_subdirectory PROPERTIES TIMEOUT 900)
if(TEST consumer_java)
  set_tests_properties(consumer_java PROPERTIES FAIL_REGULAR_EXPRESSION "${QUOR_JNI_CHECK_FAILURES}")
endif()
