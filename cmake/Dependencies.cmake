# Every library and file the build needs, with the Debian package that brings
# it (packages.txt lists the same packages; scripts/install-packages installs
# them). A missing one stops the configure here with the package to install,
# so no part of the program is ever left out of a build without a word.
# A new dependency gets its line here too.

set(quindorra_missing_packages "")

# Within the functions below: notes `what` as missing, in the caller's list,
# unless `found` is true.
macro(quindorra_missing_unless found what)
    if(NOT ${found})
        list(APPEND quindorra_missing_packages "${what}")
        set(quindorra_missing_packages "${quindorra_missing_packages}" PARENT_SCOPE)
    endif()
endmacro()

function(quindorra_needs_pkgconfig module package)
    string(MAKE_C_IDENTIFIER "quindorra_dep_${module}" prefix)
    pkg_check_modules(${prefix} QUIET ${module})
    quindorra_missing_unless(${prefix}_FOUND "${package} (pkg-config ${module})")
endfunction()

function(quindorra_needs_cmake_package name package)
    find_package(${name} QUIET)
    quindorra_missing_unless(${name}_FOUND "${package} (CMake package ${name})")
endfunction()

function(quindorra_needs_library name package)
    find_library(quindorra_dep_lib_${name} ${name})
    quindorra_missing_unless(quindorra_dep_lib_${name} "${package} (library ${name})")
endfunction()

function(quindorra_needs_file path package)
    if(EXISTS ${path})
        set(exists TRUE)
    endif()
    quindorra_missing_unless(exists "${package} (${path})")
endfunction()

function(quindorra_needs_program name package)
    find_program(quindorra_dep_program_${name} ${name})
    quindorra_missing_unless(quindorra_dep_program_${name} "${package} (program ${name})")
endfunction()

quindorra_needs_cmake_package(ZLIB zlib1g-dev)
quindorra_needs_cmake_package(nlohmann_json nlohmann-json3-dev)
quindorra_needs_pkgconfig(pugixml libpugixml-dev)
quindorra_needs_pkgconfig(libmpg123 libmpg123-dev)
quindorra_needs_pkgconfig(cairo libcairo2-dev)
quindorra_needs_pkgconfig(freetype2 libfreetype-dev)
quindorra_needs_pkgconfig(librsvg-2.0 librsvg2-dev)
quindorra_needs_pkgconfig(polyclipping libpolyclipping-dev)
quindorra_needs_pkgconfig(stb libstb-dev)
quindorra_needs_pkgconfig(sdl2 libsdl2-dev)
quindorra_needs_cmake_package(litehtml liblitehtml-dev)
quindorra_needs_library(gumbo libgumbo-dev)
quindorra_needs_pkgconfig(libseccomp libseccomp-dev)
quindorra_needs_cmake_package(CURL libcurl4-openssl-dev)
quindorra_needs_program(help2man help2man)
# The font files the movie's fonts are cut from and the fallback faces.
quindorra_needs_file(/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf fonts-noto-core)
quindorra_needs_file(/usr/share/fonts/opentype/unifont/unifont.otf fonts-unifont)
quindorra_needs_file(/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf fonts-dejavu-core)
if(QUINDORRA_TESTS)
    quindorra_needs_cmake_package(GTest libgtest-dev)
    quindorra_needs_library(gmock libgmock-dev)
    quindorra_needs_pkgconfig(cpp-httplib libcpp-httplib-dev)
    # The installed program's desktop entry and metainfo are checked with these.
    quindorra_needs_program(desktop-file-validate desktop-file-utils)
    quindorra_needs_program(appstreamcli appstream)
endif()
if(QUINDORRA_BENCH)
    quindorra_needs_cmake_package(benchmark libbenchmark-dev)
endif()

if(quindorra_missing_packages)
    list(JOIN quindorra_missing_packages "\n  " missing)
    message(FATAL_ERROR "Missing Debian packages:\n  ${missing}\n"
        "Install them with scripts/install-packages (as root), which installs everything in packages.txt.")
endif()
