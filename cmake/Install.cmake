# Install rules: the library, its public headers under include/quorimageEffects/ with the same
# relative paths as under src/, the CMake package QuorImageEffects (target Quor::imageEffects) and
# the pkg-config module quorimageEffects. The Java class's jar is installed by java/CMakeLists.txt.
include(CMakePackageConfigHelpers)

# Headers of the library's own helpers, which no public header includes; EntryFrame.h also needs
# the JNI headers, which users of the flat functions do not have. Every other header is public.
set(QUOR_PRIVATE_HEADERS
    color/Fraction.h
    imageeffect/AlphaDivision.h
    imageeffect/GaussianColumns.h
    imageeffect/GaussianConvolution.h
    imageeffect/GaussianLine.h
    imageeffect/GaussianRecursive.h
    imageeffect/GaussianWeighting.h
    imageeffect/PixelLuma.h
    jni/EntryFrame.h
    jni/Log.h
    shape/AlphaResampler.h
    shape/BevelPass.h
    shape/EffectBuffer.h
    shape/EffectSteps.h
    shape/TransformedSize.h)
file(GLOB_RECURSE QUOR_HEADERS RELATIVE ${PROJECT_SOURCE_DIR}/src CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/src/*.h)
list(REMOVE_ITEM QUOR_HEADERS ${QUOR_PRIVATE_HEADERS})
set(QUOR_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/quorimageEffects)
foreach(header ${QUOR_HEADERS})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/src/${header} DESTINATION ${QUOR_INSTALL_INCLUDEDIR}/${folder})
endforeach()

install(TARGETS quorimageEffects_p EXPORT QuorImageEffectsTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(QUOR_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/QuorImageEffects)
install(EXPORT QuorImageEffectsTargets NAMESPACE Quor:: DESTINATION ${QUOR_CMAKE_DIR})
configure_package_config_file(cmake/QuorImageEffectsConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/QuorImageEffectsConfig.cmake
                              INSTALL_DESTINATION ${QUOR_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuorImageEffectsConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuorImageEffectsConfig.cmake
              ${PROJECT_BINARY_DIR}/QuorImageEffectsConfigVersion.cmake
        DESTINATION ${QUOR_CMAKE_DIR})

# The .pc file finds its prefix from its own folder, so the installed tree may be moved or
# installed with `cmake --install --prefix`.
file(RELATIVE_PATH QUOR_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" QUOR_PC_TO_PREFIX "${QUOR_PC_TO_PREFIX}")
configure_file(cmake/quorimageEffects.pc.in ${PROJECT_BINARY_DIR}/quorimageEffects.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quorimageEffects.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
