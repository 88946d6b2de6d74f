/*
 * Keeps the provider in a function-local static slot that starts with a local provider and gets a
 * fresh one on a null install, so Current has something to dereference.
 */
#include "engine/purchase/PurchaseService.h"

#include "engine/app/Log.h"

namespace engine {

namespace {
std::unique_ptr<PurchaseService>& Slot() {
    static std::unique_ptr<PurchaseService> provider = std::make_unique<LocalPurchaseProvider>();
    return provider;
}
}  // namespace

PurchaseService& PurchaseService::Current() { return *Slot(); }

void PurchaseService::Install(std::unique_ptr<PurchaseService> provider) {
    // The old provider is destroyed here, so references obtained from Current earlier dangle.
    Slot() = provider ? std::move(provider) : std::make_unique<LocalPurchaseProvider>();
}

void LocalPurchaseProvider::Buy(const PurchaseRequest& request, Callback done) {
    ++confirmed_;
    lastProduct_ = request.productId;
    Log::Info("[Purchase]: " + request.productId + " confirmed by the local provider");
    if (done) done(PurchaseStatus::Confirmed);
}

}  // namespace engine
