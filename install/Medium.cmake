# The installation medium, assembled from the build outputs in <build>/medium:
# VXNINST.EXE, VXNTOOL.EXE, DATA.DB, PROMPTS.DB, the help file in each language
# (VXNHELP.ENG, VXNHELP.DEU), INSTALL.DAT and the configuration template
# CONFIG.VXN of VXN_MEDIUM_GROUP; TEMPLATES/ holds the template of every group.
set(VXN_MEDIUM_GROUP DEVELOPMENT CACHE STRING "User group of the installation medium")
set(VXN_MEDIUM_DATABASE_TARGET sample_database CACHE STRING
    "Target that builds the sample DATA.DB and PROMPTS.DB")

set(medium ${CMAKE_BINARY_DIR}/medium)
set(medium_source ${CMAKE_SOURCE_DIR}/data/install)

add_executable(vxn_medium_tool ${medium_source}/MediumTool.cpp)
set_target_properties(vxn_medium_tool PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

function(vxn_medium_text source target)
  add_custom_command(OUTPUT ${target}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${medium}
    COMMAND vxn_medium_tool text ${source} ${target}
    DEPENDS vxn_medium_tool ${source} VERBATIM)
endfunction()

function(vxn_medium_copy target_name file)
  add_custom_command(OUTPUT ${medium}/${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${medium}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target_name}> ${medium}/${file}
    DEPENDS ${target_name} VERBATIM)
endfunction()

vxn_medium_copy(vxninst VXNINST.EXE)
vxn_medium_copy(vxntool VXNTOOL.EXE)
vxn_medium_text(${medium_source}/INSTALL.TXT ${medium}/INSTALL.DAT)

# Help: the station's own help file for English when data/ has one.
if(EXISTS ${CMAKE_SOURCE_DIR}/data/VXNHELP.HLP)
  add_custom_command(OUTPUT ${medium}/VXNHELP.ENG
    COMMAND ${CMAKE_COMMAND} -E make_directory ${medium}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/VXNHELP.HLP ${medium}/VXNHELP.ENG
    DEPENDS ${CMAKE_SOURCE_DIR}/data/VXNHELP.HLP VERBATIM)
else()
  vxn_medium_text(${medium_source}/VXNHELP.ENG.TXT ${medium}/VXNHELP.ENG)
endif()
vxn_medium_text(${medium_source}/VXNHELP.DEU.TXT ${medium}/VXNHELP.DEU)

set(medium_templates "")
foreach(entry POS:POS SERVICING:SERVICE MANUFACTURING:MANUFACT DEVELOPMENT:DEVELOP)
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 group)
  list(GET parts 1 name)
  add_custom_command(OUTPUT ${medium}/TEMPLATES/${name}.VXN
    COMMAND ${CMAKE_COMMAND} -E make_directory ${medium}/TEMPLATES
    COMMAND vxn_medium_tool template ${group} ${medium}/TEMPLATES/${name}.VXN
    DEPENDS vxn_medium_tool VERBATIM)
  list(APPEND medium_templates ${medium}/TEMPLATES/${name}.VXN)
endforeach()
add_custom_command(OUTPUT ${medium}/CONFIG.VXN
  COMMAND vxn_medium_tool template ${VXN_MEDIUM_GROUP} ${medium}/CONFIG.VXN
  DEPENDS vxn_medium_tool VERBATIM)

add_custom_target(vxn_medium ALL DEPENDS
  ${medium}/VXNINST.EXE ${medium}/VXNTOOL.EXE ${medium}/INSTALL.DAT ${medium}/VXNHELP.ENG ${medium}/VXNHELP.DEU
  ${medium}/CONFIG.VXN ${medium_templates})

# The databases come from the database target, which leaves them in
# VXN_DATABASE_DIR (both are defined after this directory); without it the
# medium holds empty placeholders.
function(vxn_medium_databases)
  set(medium ${CMAKE_BINARY_DIR}/medium)
  if(TARGET ${VXN_MEDIUM_DATABASE_TARGET} AND DEFINED VXN_DATABASE_DIR)
    add_custom_target(vxn_medium_databases
      COMMAND ${CMAKE_COMMAND} -E make_directory ${medium}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VXN_DATABASE_DIR}/DATA.DB ${medium}/DATA.DB
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VXN_DATABASE_DIR}/PROMPTS.DB ${medium}/PROMPTS.DB
      DEPENDS ${VXN_MEDIUM_DATABASE_TARGET} VERBATIM)
    add_dependencies(vxn_medium_databases ${VXN_MEDIUM_DATABASE_TARGET})
  else()
    add_custom_target(vxn_medium_databases
      COMMAND ${CMAKE_COMMAND} -E make_directory ${medium}
      COMMAND ${CMAKE_COMMAND} -E touch ${medium}/DATA.DB ${medium}/PROMPTS.DB VERBATIM)
  endif()
  add_dependencies(vxn_medium vxn_medium_databases)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vxn_medium_databases)
