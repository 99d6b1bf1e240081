include(GoogleTest)

# kinetra_add_test(<name> [QT_MAIN] LABEL <unit|widget|video|e2e> SOURCES ... LIBS ...)
# Builds one GoogleTest program and registers each of its tests with ctest.
# QT_MAIN runs the tests inside a QApplication (widget tests).
function(kinetra_add_test name)
    cmake_parse_arguments(T "QT_MAIN" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT T_LABEL)
        set(T_LABEL unit)
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    if(T_QT_MAIN)
        add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/qt_test_main.cpp)
        target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Widgets GTest::gtest GTest::gmock)
    else()
        add_executable(${name} ${T_SOURCES})
        target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_compile_definitions(${name} PRIVATE
        KINETRA_APPDIR="${KINETRA_APPDIR}"
        KINETRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        KINETRA_CORPUS_DIR="${CMAKE_SOURCE_DIR}/../shared/corpus")
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
