# Writes the desktop entry at install time (install(SCRIPT)), when the prefix
# is known: ENTRY_IN is the template, ENTRY_OUT the file to write, BINDIR the
# programs' folder under the prefix.
#
# The entry starts the program by its full installed path, which holds also
# where the prefix's bin folder is not on PATH (~/.local/bin on some
# systems). The path is quoted only when it holds a character the desktop
# entry reserves: simple launchers (xdg-open without a desktop) take the
# first word of Exec as the program, quotes and all.
file(READ "${ENTRY_IN}" entry)
set(program "${CMAKE_INSTALL_PREFIX}/${BINDIR}/verbilo")
if(program MATCHES "[] \t\n\"'\\><~|&;$*?#()`=[]")
  # Inside the quotes ", `, $ and \ take a backslash, and the value's own
  # escapes double every backslash once more.
  string(REPLACE "\\" "\\\\" program "${program}")
  foreach(special "\"" "`" "$")
    string(REPLACE "${special}" "\\${special}" program "${program}")
  endforeach()
  string(REPLACE "\\" "\\\\" program "${program}")
  set(program "\"${program}\"")
endif()
string(REPLACE "@PROGRAM@" "${program}" entry "${entry}")
file(WRITE "${ENTRY_OUT}" "${entry}")
