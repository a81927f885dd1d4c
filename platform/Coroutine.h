#pragma once
// One place that picks the coroutine header: g++ has <coroutine>, the web
// toolchain's libc++ 14 only <experimental/coroutine>.
#if __has_include(<coroutine>) && !defined(__clang__)
#include <coroutine>
namespace ml::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace ml::co
#elif __has_include(<coroutine>) && defined(__cpp_impl_coroutine)
#include <coroutine>
namespace ml::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace ml::co
#else
#include <experimental/coroutine>
namespace ml::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace ml::co
#endif
