#pragma once
// The control's late-bound objects (its font) as an IDispatch: members by name,
// their identifiers handed out as the names are first asked for.
#include <windows.h>
#include <oaidl.h>

#include <tarvik/platform/variant.hpp>
#include "com_ptr.hpp"

namespace tarvik::win32 {

// `alsoAnswers`: the dispatch interface the object stands for (the standard font's), if any.
ComPtr<IDispatch> NewObjectDispatch(ObjectRef object, const IID& alsoAnswers = IID_IDispatch);
// The object inside one of our wrappers; null for any other IDispatch.
ObjectRef WrappedObject(IDispatch* dispatch);

}  // namespace tarvik::win32
