/*
 * Puts a guard in front of each codec-specific offer/answer provider of a mediastreamer factory,
 * so that a remote payload list with an unnamed type is turned down before the library's matcher
 * sees it. guardOfferAnswer() records the originals and registers the guards; during negotiation a
 * guard checks the list, then passes the match on to the original of that codec. Refusing an
 * answer also sets a per-thread flag, which takeRefusedAnswer() must collect on the thread that
 * negotiated.
 */
#include "call/AnswerGuard.h"

#include <mediastreamer2/mscodecutils.h>
#include <mediastreamer2/msfactory.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <QByteArray>

namespace {
thread_local bool answerRefused = false;

// Codec names compare without regard to case, so "H264" and "h264" share one entry.
struct CaseInsensitiveLess
{
    bool operator()(const std::string &a, const std::string &b) const { return qstricmp(a.c_str(), b.c_str()) < 0; }
};

// The library's providers are static objects of its own, the same in every factory:
// ours stand in front of them by codec name, for the whole process.
std::mutex registryLock;
// Originals are borrowed from the library; guards are owned here and never removed, since
// factories keep plain pointers to them.
std::map<std::string, MSOfferAnswerProvider *, CaseInsensitiveLess> originals;
std::map<std::string, std::unique_ptr<MSOfferAnswerProvider>, CaseInsensitiveLess> guards;

// An entry without data counts as unnamed too.
bool listsUnnamedType(const MSList *payloadTypes)
{
    for (const MSList *it = payloadTypes; it; it = it->next) {
        const auto *type = static_cast<const PayloadType *>(it->data);
        if (!type || !type->mime_type)
            return true;
    }
    return false;
}

MSOfferAnswerProvider *originalFor(const char *mimeType)
{
    const std::lock_guard<std::mutex> locker(registryLock);
    const auto found = originals.find(mimeType);
    return found == originals.end() ? nullptr : found->second;
}

// Returning null means no match for this codec. Only an answer raises the flag; an offer with an
// unnamed type just matches nothing here.
PayloadType *guardedMatch(MSOfferAnswerContext *, const MSList *local, const PayloadType *remote,
                          const MSList *remoteTypes, bool_t readingAnswer)
{
    if (listsUnnamedType(remoteTypes)) {
        if (readingAnswer)
            answerRefused = true;
        return nullptr;
    }
    MSOfferAnswerProvider *original = remote->mime_type ? originalFor(remote->mime_type) : nullptr;
    if (!original)
        return nullptr;
    // A new context for each match, so the original carries no state from one negotiation to
    // another.
    MSOfferAnswerContext *context = original->create_context();
    PayloadType *matched = ms_offer_answer_context_match_payload(context, local, remote, remoteTypes, readingAnswer);
    ms_offer_answer_context_destroy(context);
    return matched;
}

MSOfferAnswerContext *createGuardedContext()
{
    // One shared context is enough because it holds no state; nothing is allocated, so there is no
    // destroy function.
    static MSOfferAnswerContext context = {&guardedMatch, nullptr, nullptr};
    return &context;
}
} // namespace

void guardOfferAnswer(MSFactory *factory)
{
    // Collected first, because registering changes the list being walked.
    std::map<std::string, MSOfferAnswerProvider *, CaseInsensitiveLess> found;
    for (const MSList *it = factory->offer_answer_provider_list; it; it = it->next) {
        auto *provider = static_cast<MSOfferAnswerProvider *>(it->data);
        // Skipping our own guards lets this run again on the same factory; a guard stored as its
        // own original would call itself without end.
        if (provider->create_context != &createGuardedContext)
            found.emplace(provider->mime_type, provider);
    }
    for (const auto &[name, provider] : found) {
        MSOfferAnswerProvider *guard = nullptr;
        {
            const std::lock_guard<std::mutex> locker(registryLock);
            originals[name] = provider;
            std::unique_ptr<MSOfferAnswerProvider> &slot = guards[name];
            if (!slot) {
                // The provider keeps this pointer, so it must come from the key in guards, which
                // stays put; name belongs to a local map.
                const char *storedName = guards.find(name)->first.c_str();
                slot =
                    std::make_unique<MSOfferAnswerProvider>(MSOfferAnswerProvider{storedName, &createGuardedContext});
            }
            guard = slot.get();
        }
        // The factory looks its providers up from the latest registered.
        ms_factory_register_offer_answer_provider(factory, guard);
    }
}

// Reading clears the flag, so one refusal is reported once.
bool takeRefusedAnswer()
{
    const bool refused = answerRefused;
    answerRefused = false;
    return refused;
}
