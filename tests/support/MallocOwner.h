#pragma once

// QUOR_TEST_CAN_REPLACE_MALLOC is 1 when a test executable may replace malloc and free with its own
// (forwarding to glibc's __libc_malloc). The address and thread sanitizers' runtimes own malloc
// themselves, and a second replacement would hand their free blocks it never made.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUOR_TEST_CAN_REPLACE_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUOR_TEST_CAN_REPLACE_MALLOC 0
#endif
#endif
#ifndef QUOR_TEST_CAN_REPLACE_MALLOC
#define QUOR_TEST_CAN_REPLACE_MALLOC 1
#endif
