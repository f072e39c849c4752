# The hardening of a Debian build: the compile and link flags dpkg-buildflags
# gives with every hardening feature on (fortify, stack protector, format
# checks, relro, bind now), and position-independent executables. Not with
# the sanitizers or libFuzzer, which bring their own instrumentation. The
# optimisation and debug flags stay the build type's; the file prefix map
# only serves reproducible builds of a source package.
option(VXN_HARDEN "Build with the hardening flags of dpkg-buildflags" ON)
if(NOT VXN_HARDEN OR VXN_SANITIZE OR VXN_TSAN OR VXN_FUZZ)
  return()
endif()
find_program(VXN_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT VXN_DPKG_BUILDFLAGS)
  message(WARNING "dpkg-buildflags not found (package dpkg-dev): building without the hardening flags")
  return()
endif()

function(vxn_dpkg_buildflags variable output)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${VXN_DPKG_BUILDFLAGS} --get ${variable}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^(-g|-O[0-9s]?|-ffile-prefix-map=.*)$")
  set(${output} ${flags} PARENT_SCOPE)
endfunction()

vxn_dpkg_buildflags(CPPFLAGS VXN_HARDEN_CPPFLAGS)
vxn_dpkg_buildflags(CFLAGS VXN_HARDEN_CFLAGS)
vxn_dpkg_buildflags(CXXFLAGS VXN_HARDEN_CXXFLAGS)
vxn_dpkg_buildflags(LDFLAGS VXN_HARDEN_LDFLAGS)
# Fortified calls need an optimised build: not in a Debug one.
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${VXN_HARDEN_CPPFLAGS}>"
                    "$<$<COMPILE_LANGUAGE:C>:${VXN_HARDEN_CFLAGS}>"
                    "$<$<COMPILE_LANGUAGE:CXX>:${VXN_HARDEN_CXXFLAGS}>")
add_link_options(${VXN_HARDEN_LDFLAGS})

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
