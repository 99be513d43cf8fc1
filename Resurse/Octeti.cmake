# Writes a C++ source that holds a file's bytes as an array, at build time:
#   cmake -DINTRARE=<file> -DIESIRE=<source> -DNUME=<array> -DANTET=<header> -P Octeti.cmake
# The source defines `const unsigned char NUME[]` and `const std::size_t NUMEOcteti`, both declared
# in ANTET.
file(READ "${INTRARE}" hex HEX)
if(hex STREQUAL "")
  message(FATAL_ERROR "${INTRARE} is empty")
endif()
get_filename_component(nume_fisier "${INTRARE}" NAME)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
# Sixteen bytes a line.
string(REPEAT "0x..," 16 linie)
string(REGEX REPLACE "(${linie})" "\\1\n    " hex "${hex}")
file(WRITE "${IESIRE}.nou"
     "// Made from ${nume_fisier} by Octeti.cmake; do not edit.\n"
     "#include \"${ANTET}\"\n\n"
     "const unsigned char ${NUME}[] = {\n    ${hex}\n};\n"
     "const std::size_t ${NUME}Octeti = sizeof ${NUME};\n")
file(RENAME "${IESIRE}.nou" "${IESIRE}")
