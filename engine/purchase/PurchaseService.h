#pragma once
// The store's payment seam: the game asks for a product by id and hears once whether it was
// paid. The desktop and headless builds use the local provider, which confirms every request at
// once; a real payment service replaces it through Install without the store noticing.
//
// A callback runs exactly once per request, on the main thread (the local provider runs it
// before Buy returns). Only a Confirmed result may grant anything.
#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class PurchaseStatus { Confirmed, Cancelled, Failed };

struct PurchaseRequest {
    std::string productId;
    int priceCents = 0;  // what the store shows; the provider charges its own catalogue's price
};

class PurchaseService {
public:
    using Callback = std::function<void(PurchaseStatus)>;
    virtual ~PurchaseService() = default;
    virtual void Buy(const PurchaseRequest& request, Callback done) = 0;

    // The provider in use; the local one until another is installed.
    static PurchaseService& Current();
    // Installs a provider (null goes back to the local one).
    static void Install(std::unique_ptr<PurchaseService> provider);
};

// Confirms every request at once and counts them.
class LocalPurchaseProvider : public PurchaseService {
public:
    void Buy(const PurchaseRequest& request, Callback done) override;
    int confirmed() const { return confirmed_; }
    const std::string& lastProduct() const { return lastProduct_; }

private:
    int confirmed_ = 0;
    std::string lastProduct_;
};

}  // namespace engine
