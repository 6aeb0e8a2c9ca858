/*
 * Compares the output with each input through std::filesystem::equivalent and throws on the first
 * match. An error such as a missing output counts as no match.
 */
#include "cli/same_file_check.h"

#include "platform/exceptions.h"

void refuseOutputAmongInputs(const std::vector<std::filesystem::path>& inputs, const std::filesystem::path& output)
{
    for (const std::filesystem::path& input : inputs) {
        std::error_code ec;
        if (std::filesystem::equivalent(input, output, ec) && !ec)
            throw Exception(quotedFileName(output) + " and " + quotedFileName(input) +
                            " are the same file: the output would replace the input");
    }
}
