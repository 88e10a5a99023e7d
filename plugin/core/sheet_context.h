// What every property page of a sheet receives as its page parameter: the host's sheet handle and
// callback, the host's parameter records and its IPrintOemDriverUI interface. The records belong to the
// host and are valid only while the sheet exists.
#pragma once

#include "compstui.h"
#include "printoem.h"
#include "windef.h"

// The value of a handle or page result that was never set: all bits set.
inline constexpr LONG_PTR kAllBitsSet = -1;

struct DeviceSheetContext {
  HANDLE hComPropSheet = reinterpret_cast<HANDLE>(kAllBitsSet);
  LONG_PTR lastPage = kAllBitsSet;  // what the most recent page-add call returned
  PFNCOMPROPSHEET pfnComPropSheet = nullptr;
  POEMCUIPPARAM cuiParam = nullptr;  // the record last given to CommonUIProp
  IPrintOemDriverUI* hostUi = nullptr;
};

struct DocSheetContext {
  HANDLE hComPropSheet = reinterpret_cast<HANDLE>(kAllBitsSet);
  LONG_PTR pageHandle = kAllBitsSet;  // never changed: document pages report their result with it
  POEMUIPSPARAM uiParam = nullptr;    // lParamInit of the sheet; pOEMDM is the private settings record
  POEMCUIPPARAM cuiParam = nullptr;
  PFNCOMPROPSHEET pfnComPropSheet = nullptr;
  IPrintOemDriverUI* hostUi = nullptr;
};
