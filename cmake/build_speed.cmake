# What keeps the build short where it has few cores: lld for linking, line tables only where full
# debug information is not wanted, and precompiled headers.
include(CheckLinkerFlag)
option(KAV_LLD "Link with lld where the compiler can use it" ON)
if(KAV_LLD)
  check_linker_flag(CXX -fuse-ld=lld KAV_HAVE_LLD)
  if(KAV_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
# CI turns this on: stack traces keep their files and lines, while compiling and linking the
# full debug information of every template instance costs about a third of the build.
option(KAV_LINE_TABLES "Keep only line tables as debug information (-g1)" OFF)
if(KAV_LINE_TABLES)
  add_compile_options(-g1)
endif()

# Precompiled headers: the standard, Qt and test headers that most sources include are parsed once
# per group and reused by every target of that group, which more than halves the compile time of
# the Qt and test sources. A PCH can be reused only where the compile flags and definitions match,
# so each group has a small donor target carrying exactly the usage requirements of its users.
option(KAV_PCH "Precompile the standard, Qt and test headers that the targets share" ON)
# ccache caches a source that uses a precompiled header only when told to overlook the header's
# time stamps and definitions; without this every such compile would miss the cache.
if(KAV_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND NOT CMAKE_CXX_COMPILER_LAUNCHER MATCHES "SLOPPINESS")
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

set(kav_pch_std_headers <string> <vector> <algorithm> <cstdint> <memory> <cstring> <functional>
    <string_view> <cstdlib>)
set(kav_pch_qt_headers ${kav_pch_std_headers} <QApplication> <QWidget> <QDialog> <QLabel>
    <QPushButton> <QLineEdit> <QComboBox> <QCheckBox> <QRadioButton> <QListWidget> <QTabBar>
    <QToolButton> <QScrollBar> <QPlainTextEdit> <QMenu> <QAction> <QVBoxLayout> <QHBoxLayout>
    <QImage> <QPainter> <QKeyEvent> <QMouseEvent> <QTimer> <QString> <QStringList> <QFont>
    <QMainWindow> <QGuiApplication>)
set(kav_pch_test_headers ${kav_pch_std_headers} <gtest/gtest.h>)
set(kav_pch_qttest_headers ${kav_pch_qt_headers} <gtest/gtest.h> <QTest>)

# kav_pch(<target> <group> [LIBS ...]): <target> uses the precompiled headers of <group> (std, qt,
# test or qttest). LIBS are the libraries whose usage requirements (definitions, flags) the
# group's targets have besides the project's own include folder; the first call makes the donor
# in the calling folder (Qt's test definitions name the folder, so the Qt tests' donor lives in
# tests/).
function(kav_pch target group)
  cmake_parse_arguments(KP "" "" "LIBS" ${ARGN})
  if(NOT KAV_PCH)
    return()
  endif()
  set(donor kav_pch_${group})
  if(NOT TARGET ${donor})
    set(src ${CMAKE_BINARY_DIR}/kav_pch/${group}.cpp)
    file(CONFIGURE OUTPUT ${src} CONTENT "// The donor of the ${group} precompiled headers.\n")
    add_library(${donor} OBJECT ${src})
    target_link_libraries(${donor} PRIVATE ${KP_LIBS})
    target_precompile_headers(${donor} PRIVATE ${kav_pch_${group}_headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()
