#pragma once

// One switch row of the settings page: its title, the text under it and the
// user-defaults key of the feature switch it shows and sets. Shared, never changed.

#include <memory>
#include <string>

namespace vorl {

struct CellModel {
    const std::string title;
    const std::string briefDescription;
    const std::string key;
};

using CellModelRef = std::shared_ptr<const CellModel>;

inline CellModelRef makeCellModel(std::string title, std::string briefDescription, std::string key) {
    return std::make_shared<const CellModel>(CellModel{std::move(title), std::move(briefDescription), std::move(key)});
}

}  // namespace vorl
