/*
 * Checks how a provider container builds objects on first read, shares them, disposes them and
 * reports failures. The providers are namespace-scope declarations whose factories and disposers
 * write to the shared creations counter and disposed list, so tests read the container's behaviour
 * from those and from the observer's event list. The fixture resets both globals before each test.
 */
#include "core/providers/core_providers.h"
#include "core/providers/provider_container.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Keeps the callbacks in arrival order as plain strings, so a test can compare both what was
// reported and when.
struct Recorder : ProviderObserver
{
    QStringList events;
    void didAddProvider(const QString &name) override { events << "add " + name; }
    void providerDidFail(const QString &name, const QString &error, const QString &) override
    {
        events << "fail " + name + ": " + error;
    }
    void didDisposeProvider(const QString &name) override { events << "dispose " + name; }
};

struct Service
{
    QString label;
};

// Providers are long-lived declarations; these build on each other.
QStringList disposed;
int creations = 0;
const Provider<Service> baseProvider{"base",
                                     [](ProviderContainer &) {
                                         ++creations;
                                         return std::make_shared<Service>(Service{"base"});
                                     },
                                     [](Service &s) { disposed << s.label; }};
// Reading base inside the factory means base is finished before this object is, which fixes their
// relative disposal order.
const Provider<Service> dependentProvider{"dependent",
                                          [](ProviderContainer &c) {
                                              return std::make_shared<Service>(
                                                  Service{"on " + c.read(baseProvider).label});
                                          },
                                          [](Service &s) { disposed << s.label; }};
const FamilyProvider<Service> roomProvider{
    "room",
    [](ProviderContainer &, const QString &id) { return std::make_shared<Service>(Service{id}); },
    [](Service &s) { disposed << s.label; }};
// A const object needs extern to be declared ahead of its definition, and cycleA's factory has to
// name cycleB. The factories run only on a read, when both objects are already initialised.
extern const Provider<Service> cycleB;
const Provider<Service> cycleA{
    "cycleA", [](ProviderContainer &c) { return std::make_shared<Service>(c.read(cycleB)); }};
const Provider<Service> cycleB{
    "cycleB", [](ProviderContainer &c) { return std::make_shared<Service>(c.read(cycleA)); }};

class ProviderContainerTest : public ::testing::Test
{
protected:
    // The globals outlive a test, and a container destroyed at a test's end still appends to
    // disposed after the last check there.
    void SetUp() override
    {
        disposed.clear();
        creations = 0;
    }
};

TEST_F(ProviderContainerTest, CreatesOnFirstReadSharesAndDisposesNewestFirst)
{
    auto recorder = std::make_shared<Recorder>();
    {
        // The inner block destroys the container before the disposal checks, while the recorder
        // stays alive outside it.
        ProviderContainer container({}, {recorder});
        EXPECT_FALSE(container.exists(baseProvider));
        EXPECT_EQ(container.read(dependentProvider).label, "on base");
        EXPECT_EQ(&container.read(baseProvider), &container.read(baseProvider));
        EXPECT_EQ(container.family(roomProvider, "r1").label, "r1");
        EXPECT_EQ(&container.family(roomProvider, "r1"), &container.family(roomProvider, "r1"));
        EXPECT_NE(&container.family(roomProvider, "r1"), &container.family(roomProvider, "r2"));
        // Base was read three times by now, once through the dependent factory and twice directly,
        // yet its factory ran once.
        EXPECT_EQ(creations, 1);
    }
    // Objects were finished in the order base, dependent, r1, r2, and this is the exact reverse,
    // so a dependent is disposed before what it was built on.
    EXPECT_EQ(disposed, (QStringList{"r2", "r1", "on base", "base"}));
    // Dependent was requested first, but base is reported first because it is completed during
    // dependent's factory.
    EXPECT_EQ(recorder->events.first(), "add base");
    EXPECT_EQ(recorder->events.last(), "dispose base");
}

TEST_F(ProviderContainerTest, EachContainerHasItsOwnObjects)
{
    ProviderContainer first;
    ProviderContainer second;
    // Both containers are alive here, so differing addresses do mean two separate objects.
    EXPECT_NE(&first.read(baseProvider), &second.read(baseProvider));
}

TEST_F(ProviderContainerTest, OverridesReplaceTheFactoryForThatContainerOnly)
{
    ProviderContainer overridden(
        {overrideWithValue(baseProvider, std::make_shared<Service>(Service{"start value"}))});
    EXPECT_EQ(overridden.read(dependentProvider).label, "on start value");
    // Dependent's own factory ran and picked up the replacement, while base's factory was never
    // called.
    EXPECT_EQ(creations, 0);
    ProviderContainer plain;
    EXPECT_EQ(plain.read(baseProvider).label, "base");
}

TEST_F(ProviderContainerTest, FailuresAndCyclesReachTheObserverAndTheReader)
{
    auto recorder = std::make_shared<Recorder>();
    ProviderContainer container({}, {recorder});
    // Reading cycleA calls for cycleB, which calls for cycleA again while it is still being built;
    // the container must throw instead of recursing without end.
    EXPECT_THROW(container.read(cycleA), ProviderCycleError);

    int attempts = 0;
    const Provider<Service> flaky{"flaky", [&](ProviderContainer &) {
                                      // The first read makes attempts 1 and throws; the second
                                      // makes it 2 and returns the object.
                                      if (++attempts == 1)
                                          throw std::runtime_error("first try fails");
                                      return std::make_shared<Service>(Service{"ok"});
                                  }};
    EXPECT_THROW(container.read(flaky), std::runtime_error);
    EXPECT_TRUE(recorder->events.contains("fail flaky: first try fails"));
    // A failed build leaves nothing behind: the next read tries again.
    EXPECT_EQ(container.read(flaky).label, "ok");
}

TEST_F(ProviderContainerTest, InvalidateDisposesOneAndTheNextReadRebuilds)
{
    ProviderContainer container;
    container.read(baseProvider);
    container.invalidate(baseProvider);
    // Checked while the container still lives, so this entry comes from invalidate and not from
    // the destructor.
    EXPECT_EQ(disposed, QStringList{"base"});
    container.read(baseProvider);
    EXPECT_EQ(creations, 2);
}

TEST_F(ProviderContainerTest, StartupOverridesFixTheStartsValues)
{
    auto logger = AppLogger::instance();
    ProviderContainer window(startupOverrides(logger, true, UserProfile{.id = "u1"}));
    // Compares the shared pointers, so it must be the very logger passed in.
    EXPECT_EQ(window.readShared(appLoggerProvider), logger);
    EXPECT_TRUE(window.read(initialAuthStatusProvider));
    EXPECT_EQ(window.read(initialUserProfileProvider)->id, "u1");

    // Without the overrides the same providers fall back to signed out and no profile.
    ProviderContainer bare;
    EXPECT_FALSE(bare.read(initialAuthStatusProvider));
    EXPECT_FALSE(bare.read(initialUserProfileProvider).has_value());
}

} // namespace
