# The factory bank is compiled in, so hosts can list it as the plug-in's
# programs without an install. The index keeps each preset's category (its
# folder), which the resource names lose; the files are read at build time,
# so a re-voiced preset is picked up by the next build.
file(GLOB_RECURSE ZUTRIAX_FACTORY_PRESETS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/presets/*.zupreset)
list(SORT ZUTRIAX_FACTORY_PRESETS)
# JUCE regenerates binary data only when its input list is rewritten, which
# happens at configure time; an edited preset re-runs the configure, so the
# next build embeds the new values and not the old ones.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZUTRIAX_FACTORY_PRESETS})
set(ZUTRIAX_FACTORY_INDEX_TEXT "")
foreach(preset IN LISTS ZUTRIAX_FACTORY_PRESETS)
    file(RELATIVE_PATH relative ${CMAKE_CURRENT_SOURCE_DIR}/presets ${preset})
    string(APPEND ZUTRIAX_FACTORY_INDEX_TEXT "${relative}\n")
endforeach()
set(ZUTRIAX_FACTORY_INDEX ${CMAKE_CURRENT_BINARY_DIR}/factory-bank/FactoryBankIndex.txt)
# Copied over only when the list changes, so the bank is not rebuilt every configure.
file(WRITE ${ZUTRIAX_FACTORY_INDEX}.in "${ZUTRIAX_FACTORY_INDEX_TEXT}")
configure_file(${ZUTRIAX_FACTORY_INDEX}.in ${ZUTRIAX_FACTORY_INDEX} COPYONLY)

juce_add_binary_data(ZuTriaxFactoryBank
    HEADER_NAME ZuTriaxFactoryBank.h
    NAMESPACE ZuTriaxFactoryBank
    SOURCES ${ZUTRIAX_FACTORY_INDEX} ${ZUTRIAX_FACTORY_PRESETS})
set_target_properties(ZuTriaxFactoryBank PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(ZuTriax PRIVATE ZuTriaxFactoryBank)
