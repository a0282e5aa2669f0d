# The replaced heap (ReplacedHeap.cpp), defined once for every executable that watches the heap:
# the allocation-failure tests, the blur's memory test and the benchmark's peak-memory count. An
# object library, so that its replacements of operator new and malloc are always linked in (an
# archive member would be pulled in only for a symbol still undefined when the archive is read).
# Linking it puts tests/ and this folder on the include path, for "ReplacedHeap.h",
# "allocfail/ReplacedHeap.h" and the "support/MallocOwner.h" it reads. Each executable that links
# it defines QuorHeap::OnAllocate and QuorHeap::OnRelease.
if(NOT TARGET quor_replaced_heap)
  add_library(quor_replaced_heap OBJECT ${CMAKE_CURRENT_LIST_DIR}/ReplacedHeap.cpp)
  target_include_directories(quor_replaced_heap PUBLIC ${CMAKE_CURRENT_LIST_DIR}
                                                       ${CMAKE_CURRENT_LIST_DIR}/..)
endif()
