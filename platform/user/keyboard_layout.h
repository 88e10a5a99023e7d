// The US keyboard layout: which key types which character, with and without Shift. TranslateMessage
// reads it from key to character; the user simulator reads it from character to key.
#pragma once

#include "winuser.h"

namespace vwin::user {

struct KeyCharacters {
  UINT vk;
  char plain;
  char shifted;
};

// The digits and punctuation keys of the main block, then those of the number pad (a character on
// both is typed with the main block's key). Letters are their own keys.
inline constexpr KeyCharacters kUsLayout[] = {
    {'0', '0', ')'},          {'1', '1', '!'},          {'2', '2', '@'},           {'3', '3', '#'},
    {'4', '4', '$'},          {'5', '5', '%'},          {'6', '6', '^'},           {'7', '7', '&'},
    {'8', '8', '*'},          {'9', '9', '('},          {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'},
    {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},     {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},
    {VK_OEM_7, '\'', '"'},    {VK_SPACE, ' ', ' '},     {VK_MULTIPLY, '*', '*'},   {VK_ADD, '+', '+'},
    {VK_SUBTRACT, '-', '-'},  {VK_DECIMAL, '.', '.'},   {VK_DIVIDE, '/', '/'},
};

}  // namespace vwin::user
