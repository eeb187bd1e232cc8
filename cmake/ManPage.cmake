# Writes ostrelog-tool(1) from the tool's own --help, so the manual lists every command and
# option the tool has, in the same words.
execute_process(COMMAND "${TOOL}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ostrelog-tool --help failed: ${rc}")
endif()
string(REGEX REPLACE "\n$" "" help "${help}")
# CMake lists split at ";" and group by brackets: hide both while the lines are walked.
string(REPLACE ";" "@SEMI@" help "${help}")
string(REPLACE "[" "@OPEN@" help "${help}")
string(REPLACE "]" "@CLOSE@" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(commands "")
foreach(line IN LISTS lines)
  if(line MATCHES "^usage: " OR line MATCHES "^       ostrelog")
    continue()
  endif()
  if(line MATCHES "^     +(.*)$")
    # The description's second line.
    string(APPEND commands "${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  ([a-z0-9-]+)(.*)$")
    set(name "${CMAKE_MATCH_1}")
    set(rest "${CMAKE_MATCH_2}")
    # A usage line: the command and its arguments, then after a wide gap what it does.
    set(what "")
    if(rest MATCHES "^(.*[^ ])   +([^ ].*)$")
      set(rest "${CMAKE_MATCH_1}")
      set(what "${CMAKE_MATCH_2}")
    endif()
    string(STRIP "${rest}" rest)
    string(APPEND commands ".TP\n.B ${name}\n${rest}\n")
    if(what)
      string(APPEND commands ".br\n${what}\n")
    endif()
  endif()
endforeach()
string(REPLACE "@SEMI@" ";" commands "${commands}")
string(REPLACE "@OPEN@" "[" commands "${commands}")
string(REPLACE "@CLOSE@" "]" commands "${commands}")
string(REPLACE "\\" "\\\\" commands "${commands}")
string(REPLACE "-" "\\-" commands "${commands}")
file(WRITE "${OUTPUT}" ".TH OSTRELOG\\-TOOL 1 \"\" \"Ostrelog ${VERSION}\" \"User Commands\"
.SH NAME
ostrelog\\-tool \\- the contest logger's commands for scripts and the shell
.SH SYNOPSIS
.B ostrelog\\-tool
.RB [ \\-\\-home
.IR DIR ]
.I COMMAND
.RI [ ARGUMENTS ]
.br
.B ostrelog\\-tool \\-\\-version
.SH DESCRIPTION
.B ostrelog\\-tool
works on Ostrelog's contest files, call library and country table without the window:
making contests, logging and editing QSOs, EDI and ADIF export and import, reports,
statistics, the radio and the keyer. It prints its answers on standard output.
A usage error exits with 2 and names the fault on standard error.
.SH COMMANDS
${commands}.SH OPTIONS
.TP
.BI \\-\\-home \" DIR\"
The home folder: settings, the call library and the operator's own country table.
.TP
.B \\-\\-version
Print the version and the build's git revision.
.SH ENVIRONMENT
.TP
.B OSTRELOG_HOME
The home folder when
.B \\-\\-home
is not given; else
.IR ~/.local/share/Ostrelog .
.SH SEE ALSO
.BR ostrelog (1)
")
