# What `cmake --install` puts under a prefix, so that programs of their own can use QxTools:
#
#   include/qxtools/<layer>/*.h    headers, included as "ui/Form.h" with -I<prefix>/include/qxtools
#   lib/qxtools/libqxtools-*.a     the static libraries, one per layer
#   lib/qxtools/objects/           the pack's compiled-in resources as exported object libraries
#   lib/qxtools/resources/*.o      the same objects as plain files, for the pkg-config file
#   lib/cmake/QxTools/             the CMake package: find_package(QxTools) and qx_add_resources
#   lib/pkgconfig/qxtools.pc       the same for pkg-config
#   bin/varuzev, bin/varuzev-script, bin/qx-dfm-embed (the form-template tool of qx_add_form)
#   share/qxtools/                 the demo's drive folder, the pictures and sprite sheets, and
#                                  the driver's main.cpp for qx_script_executable
#
# The package's targets: QxTools::ClassLibrary (rtl, gfx, win, ui), QxTools::Components (the
# eight controls with their resources), QxTools::Headless and QxTools::Desktop (the backends),
# QxTools::ScriptDriver (the headless driver), QxTools::Program (RunProgram: the desktop, or
# the driver with --script FILE). The same names are aliases inside this tree, so
# that examples/ builds both ways.
#
# Included at the end of the top CMakeLists.txt, when every target exists; a target that is
# not built in this configuration is left out. The installed libraries and programs carry no
# debug information unless QX_INSTALL_DEBUG is on: it is most of the build's size.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QX_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/qxtools)
set(QX_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/qxtools)
set(QX_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/qxtools)
set(QX_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/QxTools)
set(QX_INSTALL_RESOURCEDIR ${QX_INSTALL_LIBDIR}/resources)

# Paths into this tree are for building here only: an installed target must not name them.
function(_qx_build_only_includes target)
    get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
    if(NOT dirs)
        return()
    endif()
    set(result "")
    foreach(dir IN LISTS dirs)
        if(IS_ABSOLUTE "${dir}")
            list(APPEND result "$<BUILD_INTERFACE:${dir}>")
        else()
            list(APPEND result "${dir}")
        endif()
    endforeach()
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${result}")
endfunction()

# A static library with resources carries their object library's objects as interface sources
# (cmake/Resources.cmake). The export would copy `$<TARGET_OBJECTS:x>` without the namespace, so
# the installed side names the exported object library instead; the objects are also copied
# as plain files for the pkg-config file. Appends the object libraries to `out_var`.
function(_qx_export_resource_objects target out_var)
    get_target_property(sources ${target} INTERFACE_SOURCES)
    set(found ${${out_var}})
    if(NOT sources)
        set(${out_var} "${found}" PARENT_SCOPE)
        return()
    endif()
    set(result "")
    foreach(src IN LISTS sources)
        if(src MATCHES "^\\$<TARGET_OBJECTS:([^>]+)>$")
            set(objects ${CMAKE_MATCH_1})
            list(APPEND result "$<BUILD_INTERFACE:${src}>"
                 "$<INSTALL_INTERFACE:$<TARGET_OBJECTS:QxTools::${objects}>>")
            list(APPEND found ${objects})
        else()
            list(APPEND result "${src}")
        endif()
    endforeach()
    set_target_properties(${target} PROPERTIES INTERFACE_SOURCES "${result}")
    set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

# The package's own targets, over the layers' libraries.
set(_qx_exported "")
function(_qx_umbrella name)
    foreach(lib IN LISTS ARGN)
        if(NOT TARGET ${lib})
            return()
        endif()
    endforeach()
    set(target qxtools_${name})
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARGN})
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
    add_library(QxTools::${name} ALIAS ${target})
    set(_qx_exported ${_qx_exported} ${target} PARENT_SCOPE)
endfunction()

_qx_umbrella(ClassLibrary rtl gfx win ui)

_qx_umbrella(Components components)
_qx_umbrella(Headless backend_headless)
_qx_umbrella(Desktop backend_sdl)
_qx_umbrella(ScriptDriver qx_script_driver)
_qx_umbrella(Program qx_program)


set(_qx_libraries "")
set(_qx_resource_objects "")
foreach(lib rtl gfx win ui backend_headless backend_sdl qxpack_resources components
        qx_script_driver qx_program)
    if(TARGET ${lib})
        # The layers' names are generic; installed beside other libraries they carry ours.
        set_target_properties(${lib} PROPERTIES OUTPUT_NAME qxtools-${lib})
        # A program of one's own needs C++20 for the headers (std::span), whatever it sets.
        target_compile_features(${lib} PUBLIC cxx_std_20)
        # An installed copy built with the sanitizers needs its users compiled and linked with
        # them, whichever of the package's targets they link.
        if(QX_SANITIZE)
            target_compile_options(${lib} INTERFACE
                "$<INSTALL_INTERFACE:-fsanitize=address,undefined;-fno-omit-frame-pointer>")
            target_link_options(${lib} INTERFACE "$<INSTALL_INTERFACE:-fsanitize=address,undefined>")
        endif()
        list(APPEND _qx_libraries ${lib})
        _qx_build_only_includes(${lib})
        _qx_export_resource_objects(${lib} _qx_resource_objects)
    endif()
endforeach()

install(TARGETS ${_qx_libraries} ${_qx_exported} ${_qx_resource_objects}
        EXPORT QxToolsTargets
        ARCHIVE DESTINATION ${QX_INSTALL_LIBDIR}
        OBJECTS DESTINATION ${QX_INSTALL_LIBDIR}/objects)
foreach(objects IN LISTS _qx_resource_objects)
    install(FILES $<TARGET_OBJECTS:${objects}> DESTINATION ${QX_INSTALL_RESOURCEDIR})
endforeach()

set(_qx_programs "")
foreach(program varuzev varuzev-script)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
        list(APPEND _qx_programs ${program})
    endif()
endforeach()
# qx-dfm-embed is exported too, so that qx_add_form finds it as QxTools::qx-dfm-embed.
install(TARGETS qx-dfm-embed EXPORT QxToolsTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
list(APPEND _qx_programs qx-dfm-embed)

option(QX_INSTALL_DEBUG "Keep the debug information in the installed libraries and programs" OFF)
if(NOT QX_INSTALL_DEBUG AND CMAKE_STRIP)
    foreach(lib IN LISTS _qx_libraries)
        install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QX_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:${lib}>\"
            COMMAND_ERROR_IS_FATAL ANY)")
    endforeach()
    foreach(program IN LISTS _qx_programs)
        install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${program}>\"
            COMMAND_ERROR_IS_FATAL ANY)")
    endforeach()
endif()

# Headers, keeping the layer folders.
foreach(dir rtl gfx win ui components backends/headless backends/sdl app)
    get_filename_component(parent ${dir} DIRECTORY)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir} DESTINATION ${QX_INSTALL_INCLUDEDIR}/${parent}
            FILES_MATCHING PATTERN "*.h")
endforeach()

# The demo's drive folder (varuzev looks for ../share/qxtools/drive beside its bin folder),
# the pictures and sprite sheets, and the driver's main for programs of their own.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/drive ${PROJECT_SOURCE_DIR}/resources/pictures
                  ${PROJECT_SOURCE_DIR}/resources/sprites
        DESTINATION ${QX_INSTALL_DATADIR})
install(FILES ${PROJECT_SOURCE_DIR}/tools/varuzev-script/main.cpp
        DESTINATION ${QX_INSTALL_DATADIR}/driver)

# The CMake package. The dependencies are found as this tree finds them, under the same
# target names, which the exported libraries name.
install(EXPORT QxToolsTargets NAMESPACE QxTools:: DESTINATION ${QX_INSTALL_CMAKEDIR})
file(WRITE ${CMAKE_BINARY_DIR}/QxToolsConfig.cmake.in [==[
# QxTools: find_package(QxTools [COMPONENTS ...]) gives the targets QxTools::ClassLibrary,
# QxTools::Components, QxTools::Headless, QxTools::Desktop, QxTools::ScriptDriver and
# QxTools::Program (the components are these names), the functions qx_add_resources (compile
# files in as resources), qx_add_form (a form file with its pictures) and qx_script_executable
# (the headless driver around a program library that defines QxProgramMain), and
# QxTools_DATA_DIR.
@PACKAGE_INIT@

include(CMakeFindDependencyMacro)
find_dependency(PkgConfig)
foreach(_qx_dependency FREETYPE=freetype2 FONTCONFIG=fontconfig LIBPNG=libpng)
    string(REPLACE "=" ";" _qx_dependency "${_qx_dependency}")
    list(GET _qx_dependency 0 _qx_prefix)
    list(GET _qx_dependency 1 _qx_module)
    if(NOT TARGET PkgConfig::${_qx_prefix})
        pkg_check_modules(${_qx_prefix} QUIET IMPORTED_TARGET ${_qx_module})
    endif()
    if(NOT TARGET PkgConfig::${_qx_prefix})
        set(QxTools_FOUND FALSE)
        set(QxTools_NOT_FOUND_MESSAGE "QxTools needs ${_qx_module}, found through pkg-config")
        return()
    endif()
endforeach()
find_dependency(SDL2)

include("${CMAKE_CURRENT_LIST_DIR}/QxToolsTargets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/Resources.cmake")
# The generated resource sources include "rtl/Resources.h" from the installed headers.
set(_QX_RESOURCES_INCLUDE "@PACKAGE_QX_INSTALL_INCLUDEDIR@")
set(QxTools_DATA_DIR "@PACKAGE_QX_INSTALL_DATADIR@")
set(_QX_DRIVER_MAIN "${QxTools_DATA_DIR}/driver/main.cpp")

# qx_script_executable(<target> <program library>): the headless driver running a program.
function(qx_script_executable target program)
    add_executable(${target} "${_QX_DRIVER_MAIN}")
    target_link_libraries(${target} PRIVATE QxTools::ScriptDriver ${program})
endfunction()

# Components are the package's targets; a wrong name says which exist.
set(_qx_missing "")
foreach(_qx_component IN LISTS QxTools_FIND_COMPONENTS)
    if(TARGET QxTools::${_qx_component})
        set(QxTools_${_qx_component}_FOUND TRUE)
    else()
        set(QxTools_${_qx_component}_FOUND FALSE)
        if(QxTools_FIND_REQUIRED_${_qx_component})
            list(APPEND _qx_missing ${_qx_component})
        endif()
    endif()
endforeach()
if(_qx_missing)
    list(JOIN _qx_missing ", " _qx_missing)
    set(QxTools_NOT_FOUND_MESSAGE "QxTools has no component ${_qx_missing}; its components are ClassLibrary, Components, Headless, Desktop, ScriptDriver and Program")
endif()
check_required_components(QxTools)
]==])
configure_package_config_file(${CMAKE_BINARY_DIR}/QxToolsConfig.cmake.in
    ${CMAKE_BINARY_DIR}/QxToolsConfig.cmake
    INSTALL_DESTINATION ${QX_INSTALL_CMAKEDIR}
    PATH_VARS QX_INSTALL_INCLUDEDIR QX_INSTALL_DATADIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/QxToolsConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/QxToolsConfig.cmake ${CMAKE_BINARY_DIR}/QxToolsConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/Resources.cmake
        DESTINATION ${QX_INSTALL_CMAKEDIR})

# The pkg-config file: relocatable through ${pcfiledir}; static libraries, so their
# dependencies are plain Requires. Resource objects go first on the link line, whole.
set(_qx_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH _qx_pc_prefix /prefix/${_qx_pc_dir} /prefix)
string(REGEX REPLACE "/$" "" _qx_pc_prefix "${_qx_pc_prefix}")
set(_qx_pc_objects "")
foreach(objects IN LISTS _qx_resource_objects)
    string(APPEND _qx_pc_objects
           "\${resourcedir}/$<JOIN:$<PATH:GET_FILENAME,$<TARGET_OBJECTS:${objects}>>, \${resourcedir}/> ")
endforeach()
set(_qx_pc_libs "")
foreach(lib qx_program qx_script_driver components qxpack_resources backend_sdl backend_headless
        ui win gfx rtl)
    if(TARGET ${lib})
        string(APPEND _qx_pc_libs " -lqxtools-${lib}")
    endif()
endforeach()
set(_qx_pc_requires "freetype2 fontconfig libpng")
if(TARGET backend_sdl OR TARGET win)
    string(APPEND _qx_pc_requires " sdl2")
endif()
set(_qx_pc_extra_cflags "")
set(_qx_pc_extra_libs "")
if(QX_SANITIZE)
    set(_qx_pc_extra_cflags " -fsanitize=address,undefined -fno-omit-frame-pointer")
    set(_qx_pc_extra_libs " -fsanitize=address,undefined")
endif()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/qxtools.pc CONTENT
"prefix=\${pcfiledir}/${_qx_pc_prefix}
libdir=\${prefix}/${QX_INSTALL_LIBDIR}
resourcedir=\${prefix}/${QX_INSTALL_RESOURCEDIR}
includedir=\${prefix}/${QX_INSTALL_INCLUDEDIR}
datadir=\${prefix}/${QX_INSTALL_DATADIR}

Name: QxTools
Description: The QxTools class library, its eight controls and both backends (C++20)
Version: ${PROJECT_VERSION}
Requires: ${_qx_pc_requires}
Cflags: -I\${includedir}${_qx_pc_extra_cflags}
Libs: ${_qx_pc_objects}-L\${libdir}${_qx_pc_libs}${_qx_pc_extra_libs}
")
install(FILES ${CMAKE_BINARY_DIR}/qxtools.pc DESTINATION ${_qx_pc_dir})
