# The fuzz targets' sources, shared by the fuzz build and the replay test of the normal build.
set(TESSERA_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TESSERA_FUZZ_SOURCES
  ${TESSERA_FUZZ_DIR}/Fuzz_Check.cpp
  ${TESSERA_FUZZ_DIR}/Fuzz_Compile.cpp
  ${TESSERA_FUZZ_DIR}/Fuzz_Image_Dump.cpp
  ${TESSERA_FUZZ_DIR}/Fuzz_Language_File.cpp
  ${TESSERA_FUZZ_DIR}/Fuzz_Settings_File.cpp
  ${TESSERA_FUZZ_DIR}/Fuzz_Integer_Text.cpp
  ${TESSERA_FUZZ_DIR}/Fuzz_Decimal_Number.cpp
  ${TESSERA_FUZZ_DIR}/Fuzz_IP_Address.cpp
  ${TESSERA_FUZZ_DIR}/Fuzz_Xml_File.cpp
  ${TESSERA_FUZZ_DIR}/Fuzz_Pages.cpp
  ${TESSERA_FUZZ_DIR}/Fuzz_Page_OK.cpp
  ${TESSERA_FUZZ_DIR}/Fuzz_Par_Gen_File.cpp
  ${TESSERA_FUZZ_DIR}/Fuzz_DALI_Access_File.cpp
  ${TESSERA_FUZZ_DIR}/Fuzz_DALI2_Access_File.cpp
  ${TESSERA_FUZZ_DIR}/Fuzz_Modbus_Rule_File.cpp
  ${TESSERA_FUZZ_DIR}/Fuzz_Modbus_Page_OK.cpp
  ${TESSERA_FUZZ_DIR}/Fuzz_Csv.cpp
)
# name:function of every target.
set(TESSERA_FUZZ_TARGETS
  compile:Fuzz_Compile
  image_dump:Fuzz_Image_Dump
  language_file:Fuzz_Language_File
  settings_file:Fuzz_Settings_File
  integer_text:Fuzz_Integer_Text
  decimal_number:Fuzz_Decimal_Number
  ip_address:Fuzz_IP_Address
  xml_file:Fuzz_Xml_File
  par_gen_file:Fuzz_Par_Gen_File
  dali_access_file:Fuzz_DALI_Access_File
  dali2_access_file:Fuzz_DALI2_Access_File
  modbus_rule_file:Fuzz_Modbus_Rule_File
  modbus_page_ok:Fuzz_Modbus_Page_OK
  csv:Fuzz_Csv
)
