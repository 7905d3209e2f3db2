# The editor's typefaces are compiled into the program from Debian's font
# packages (scripts/common.sh installs them); the repository holds no font files.
# "Caviar Dreams" is not packaged for Debian, so Quicksand, also a rounded
# geometric face under the SIL Open Font License, serves as the fallback face.
set(ZUTRIAX_FONT_PACKAGES fonts-roboto-unhinted fonts-quicksand)
set(ZUTRIAX_FONT_FILES
    /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf
    /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf
    /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-MediumItalic.ttf
    /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf
    /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-BoldItalic.ttf
    /usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf)
# Roboto's copyright file names the Apache licence without quoting it, and the
# licence asks for its text to travel with the fonts.
set(ZUTRIAX_FONT_LICENCES
    /usr/share/doc/fonts-roboto-unhinted/copyright
    /usr/share/doc/fonts-quicksand/copyright
    /usr/share/common-licenses/Apache-2.0)

foreach(file IN LISTS ZUTRIAX_FONT_FILES ZUTRIAX_FONT_LICENCES)
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "Missing ${file}: install the packages ${ZUTRIAX_FONT_PACKAGES} "
                            "(apt-get install ${ZUTRIAX_FONT_PACKAGES}, or run ./run.sh or ./test.sh once).")
    endif()
endforeach()

juce_add_binary_data(ZuTriaxFontData
    HEADER_NAME ZuTriaxFontData.h
    NAMESPACE ZuTriaxFontData
    SOURCES ${ZUTRIAX_FONT_FILES})
# The plug-in .so files link the shared code, so its parts must be relocatable.
set_target_properties(ZuTriaxFontData PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(ZuTriax PRIVATE ZuTriaxFontData)

# Ship the fonts' licences with every format: inside the VST3 and LV2 bundles,
# and in a folder beside the VST2 library and the standalone program.
function(zutriax_ship_font_licences format_target destination)
    if(NOT TARGET ${format_target})
        return()
    endif()
    add_custom_command(TARGET ${format_target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${destination}"
        COMMAND "${CMAKE_COMMAND}" -E copy
            /usr/share/doc/fonts-roboto-unhinted/copyright "${destination}/Roboto-copyright.txt"
        COMMAND "${CMAKE_COMMAND}" -E copy
            /usr/share/common-licenses/Apache-2.0 "${destination}/Roboto-Apache-2.0.txt"
        COMMAND "${CMAKE_COMMAND}" -E copy
            /usr/share/doc/fonts-quicksand/copyright "${destination}/Quicksand-copyright.txt"
        VERBATIM)
endfunction()

zutriax_ship_font_licences(ZuTriax_VST3 "$<TARGET_FILE_DIR:ZuTriax_VST3>/../Resources/licences")
zutriax_ship_font_licences(ZuTriax_LV2 "$<TARGET_FILE_DIR:ZuTriax_LV2>/licences")
zutriax_ship_font_licences(ZuTriax_VST "$<TARGET_FILE_DIR:ZuTriax_VST>/ZU-TRIAX_free-licences")
zutriax_ship_font_licences(ZuTriax_Standalone "$<TARGET_FILE_DIR:ZuTriax_Standalone>/ZU-TRIAX_free-licences")
