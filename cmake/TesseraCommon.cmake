# One interface target carries the language standard, the warnings and the Qt defines for every
# target of the project.
add_library(tessera_options INTERFACE)
target_compile_features(tessera_options INTERFACE cxx_std_20)
target_compile_options(tessera_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Woverloaded-virtual -Wnon-virtual-dtor -Wcast-qual)
target_compile_definitions(tessera_options INTERFACE
  QT_NO_FOREACH
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_USE_QSTRINGBUILDER
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  # Nothing deprecated up to the Qt in use (6.4): a call that a later Qt drops fails the build
  # now. Qt 6.4 reads the older name, Qt 6.5 and later the newer one.
  QT_DISABLE_DEPRECATED_BEFORE=0x060400
  QT_DISABLE_DEPRECATED_UP_TO=0x060400
  TESSERA_VERSION_TEXT="${PROJECT_VERSION}")

# Every test program, so that a run without ctest (the Windows tests under Wine) starts each once.
function(tessera_test_program name)
  set_property(GLOBAL APPEND PROPERTY TESSERA_TEST_PROGRAMS $<TARGET_FILE:${name}>)
endfunction()

# A test executable that links the core library only: a stray widget include fails its build.
function(tessera_core_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE tessera_core tessera_test_support GTest::gtest GTest::gtest_main tessera_options)
  tessera_test_program(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# A widget test executable: runs offscreen with its own QApplication.
function(tessera_gui_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE tessera_gui tessera_core tessera_test_support tessera_gui_test_main
    Qt6::Test GTest::gtest tessera_options)
  tessera_test_program(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# The asan preset: every target with AddressSanitizer and UndefinedBehaviorSanitizer, so no
# landing carries a memory fault.
option(TESSERA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TESSERA_SANITIZE)
  target_compile_options(tessera_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  target_link_options(tessera_options INTERFACE -fsanitize=address,undefined)
endif()

# Qt's own texts in German for a Windows build, which ships them beside the program: Debian's
# Qt 6.4 file (qt6-translations-l10n; a .qm file is the same on every system).
set(TESSERA_QT_TRANSLATIONS /usr/share/qt6/translations/qtbase_de.qm)
