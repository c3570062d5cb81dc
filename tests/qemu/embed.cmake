# A file as a C array: -DIN=file -DOUT=file.c -DNAME=symbol (NAME_size holds
# its length).
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT} "#include <stdint.h>\nconst uint8_t ${NAME}[] = {${bytes}};\n"
                  "const uint32_t ${NAME}_size = ${size};\n")
