// SPDX-License-Identifier: MIT
#include "core/ExceptionMessage.h"

#include <new>

#include "core/Exception.h"
#include "core/StringTable.h"
#include "res/resource.h"

// Rethrowing sorts the active exception by type. Only a lack of memory sets outOfMemory.
// CNotSupportedException is caught on its own because it is not a CException. Called with no
// exception active, `throw;` ends the program through std::terminate.
FailureMessage AfxCurrentExceptionMessage() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return {AfxLoadString(AFX_IDP_FAILED_MEMORY_ALLOC), true};
    } catch (const CNotSupportedException&) {
        return {AfxLoadString(AFX_IDP_INVALID_OPERATION), false};
    } catch (const CException& e) {
        std::string text;
        if (!e.GetErrorMessage(text)) text = AfxLoadString(AFX_IDP_INTERNAL_FAILURE);
        return {text, false};
    } catch (...) {
        return {AfxLoadString(AFX_IDP_INTERNAL_FAILURE), false};
    }
}
