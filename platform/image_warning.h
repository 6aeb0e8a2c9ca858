#pragma once
// Warnings of picture readers: damage a reader stepped over while it still gave the picture.
// A reader hands each to the caller's sink (the editor shows them in one message naming the
// file, zoetra-cli prints them as "warning: FILE: MESSAGE"); without a sink they are dropped.

#include <functional>
#include <string>

using ImageWarningSink = std::function<void(const std::string& message)>;
