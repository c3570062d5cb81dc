# Turns the page into a C++ source, so the simulator serves it with no file
# beside it: cmake -DIN=page.html -DOUT=page.cpp -P embed_page.cmake
file(READ ${IN} page)
file(WRITE ${OUT} "// Made by the build from web_page.html.\nnamespace sim {\nextern const char kWebPage[];\nconst char kWebPage[] = R\"quorpage(${page})quorpage\";\n}  // namespace sim\n")
