# NTRIP client, its settings and RTCM report windows, and the correction output port.
find_package(Qt6Keychain REQUIRED)

add_library(varnel_ntrip STATIC
  ${CMAKE_CURRENT_LIST_DIR}/VarnelNTRIPClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Rtcm3.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NTRIPPasswordStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NTRIPSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RtcmParsing.cpp
)
target_include_directories(varnel_ntrip PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(varnel_ntrip PUBLIC varnel_positioning varnel_survey_core varnel_platform
  Qt6::Widgets Qt6::SerialPort Qt6Keychain::Qt6Keychain)

if(VARNEL_TESTS)
  varnel_add_gtest(NAME ntrip_tests QT
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/tests/NtripTextsTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/Rtcm3Test.cpp
    LIBS varnel_ntrip
    LOCALES "NtripTexts*:Rtcm3*:RtcmReport*")
  varnel_add_gtest(NAME ntrip_client_tests QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/NtripClientTest.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/NtripStr2strTest.cpp
    LIBS varnel_ntrip)
  varnel_add_gtest(NAME ntrip_settings_tests QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/NTRIPSettingsTest.cpp
    LIBS varnel_ntrip varnel_pty_testing)
endif()
