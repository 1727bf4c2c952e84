/*
 * Decides what joint a bone is from its name and which rule and motion limits apply to it.
 * ClassifyBone compares the words of a name with an ordered keyword table, while FindBoneRule lets
 * wildcard rules override that guess. GatherBoneRules joins the caller's rules with those of the
 * default skeleton profile, and GetJointLimit turns a role into angles. In both the table and the
 * rule list the first match wins, so their order is part of the behaviour.
 */
#include "CoreMinimal.h"

#include "CoreGlobals.h"
#include "UObject/UObjectGlobals.h"
#include "Templates/Casts.h"
#include "Settings/TWSettings.h"
#include "Skeletal/TWSkeletalCollisionService.h"
#include "Skeletal/TWSkeletonProfile.h"
#include "UObject/SoftObjectPtr.h"

namespace
{
// Substring words are sought in the joined name and may span several tokens; Token words must
// equal one whole token, which keeps "ring" from matching "string".
enum class EWordTest : uint8
{
	Substring,
	Token,
};

struct FKeywordTest
{
	EWordTest Test;
	TArray<const TCHAR*> Words;
	ETWJointRole Role;
};

// Equipment first, so a strap or armour plate on a limb stays Other; then the specific limb words before the short
// tokens (shoulder is a clavicle, arm the upper arm, leg the lower leg).
const TArray<FKeywordTest>& GetKeywordTests()
{
	// Row order decides between competing words. Tokens "shoulder" and "pad" give Other through
	// the first row, although "shoulder" alone is a Clavicle.
	static const TArray<FKeywordTest> Tests = {
		{EWordTest::Substring,
		 {TEXT("pad"), TEXT("armor"), TEXT("armour"), TEXT("holster"), TEXT("pouch"), TEXT("strap"), TEXT("plate")},
		 ETWJointRole::Other},
		{EWordTest::Substring, {TEXT("thumb"), TEXT("finger"), TEXT("pinky"), TEXT("metacarpal")}, ETWJointRole::Finger},
		{EWordTest::Token, {TEXT("index"), TEXT("middle"), TEXT("ring")}, ETWJointRole::Finger},
		{EWordTest::Token, {TEXT("toe"), TEXT("toes"), TEXT("ball")}, ETWJointRole::Toe},
		{EWordTest::Substring, {TEXT("toebase")}, ETWJointRole::Toe},
		{EWordTest::Substring, {TEXT("facial"), TEXT("eyelid"), TEXT("eyebrow")}, ETWJointRole::Face},
		{EWordTest::Token,
		 {TEXT("jaw"), TEXT("eye"), TEXT("brow"), TEXT("lip"), TEXT("lips"), TEXT("tongue"), TEXT("teeth"), TEXT("cheek"),
		  TEXT("nose")},
		 ETWJointRole::Face},
		{EWordTest::Substring, {TEXT("forearm"), TEXT("lowerarm"), TEXT("elbow")}, ETWJointRole::Elbow},
		{EWordTest::Substring, {TEXT("upperarm"), TEXT("uparm")}, ETWJointRole::Shoulder},
		{EWordTest::Substring, {TEXT("clavicle"), TEXT("collar")}, ETWJointRole::Clavicle},
		{EWordTest::Token, {TEXT("hand"), TEXT("wrist")}, ETWJointRole::Wrist},
		{EWordTest::Substring, {TEXT("calf"), TEXT("shin"), TEXT("lowerleg"), TEXT("knee")}, ETWJointRole::Knee},
		{EWordTest::Substring, {TEXT("thigh"), TEXT("upleg"), TEXT("upperleg")}, ETWJointRole::Hip},
		{EWordTest::Token, {TEXT("foot"), TEXT("ankle")}, ETWJointRole::Ankle},
		{EWordTest::Token, {TEXT("pelvis"), TEXT("hips"), TEXT("hip")}, ETWJointRole::Pelvis},
		{EWordTest::Token, {TEXT("spine"), TEXT("chest"), TEXT("abdomen"), TEXT("torso"), TEXT("waist")}, ETWJointRole::Spine},
		{EWordTest::Token, {TEXT("neck")}, ETWJointRole::Neck},
		{EWordTest::Token, {TEXT("head")}, ETWJointRole::Head},
		{EWordTest::Token, {TEXT("shoulder")}, ETWJointRole::Clavicle},
		{EWordTest::Token, {TEXT("arm")}, ETWJointRole::Shoulder},
		{EWordTest::Token, {TEXT("leg")}, ETWJointRole::Knee},
	};
	return Tests;
}

char ToLowerAscii(char C)
{
	return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

// Whole-string wildcard match: * any run of characters, ? exactly one, case ignored. Backtracks only to the last *.
bool MatchesWildcard(const FString& Text, const FString& Pattern)
{
	const int32 N = Text.Len();
	const int32 M = Pattern.Len();
	// StarP is the pattern index of the last * seen, or -1, and StarT the text index where the
	// part after that * was last tried.
	int32 T = 0, P = 0, StarP = -1, StarT = 0;
	while (T < N)
	{
		if (P < M && (Pattern[P] == '?' || ToLowerAscii(Pattern[P]) == ToLowerAscii(Text[T])))
		{
			++T;
			++P;
		}
		else if (P < M && Pattern[P] == '*')
		{
			// The * first matches nothing; the text index stays put and the rest of the pattern is
			// tried from here.
			StarP = P++;
			StarT = T;
		}
		else if (StarP >= 0)
		{
			// On a mismatch the last * takes in one more character and the rest is tried again.
			// For "*arm_l" and "upperarm_l" this repeats until StarT is 5, where "arm_l" fits to
			// the end.
			P = StarP + 1;
			T = ++StarT;
		}
		else
		{
			return false;
		}
	}
	// With the text used up, only * may remain, as each can match an empty run: "spine*" accepts
	// "spine", but "spine?" does not.
	while (P < M && Pattern[P] == '*')
	{
		++P;
	}
	return P == M;
}
} // namespace

ETWJointRole FTWSkeletalCollisionService::ClassifyBone(FName BoneName)
{
	const TArray<FString> Tokens = TokenizeBoneName(BoneName.ToString());
	// Joining lets a compound word match across separators. Tokens "lower", "arm" and "l" become
	// "lowerarml", which contains "lowerarm" and gives Elbow before the later "arm" row could give
	// Shoulder.
	FString Joined;
	for (const FString& Token : Tokens)
	{
		Joined += Token;
	}
	for (const FKeywordTest& Test : GetKeywordTests())
	{
		for (const TCHAR* Word : Test.Words)
		{
			const bool bFound =
				Test.Test == EWordTest::Substring
					? Joined.Contains(Word, ESearchCase::IgnoreCase)
					: Tokens.ContainsByPredicate([Word](const FString& T) { return T.Equals(Word, ESearchCase::IgnoreCase); });
			if (bFound)
			{
				return Test.Role;
			}
		}
	}
	return ETWJointRole::Other;
}

// Returns the first rule whose pattern fits, so earlier rules take precedence. An empty pattern is
// skipped, even for an empty name. The result points into Rules and is valid only as long as that
// array is.
const FTWBoneRule* FTWSkeletalCollisionService::FindBoneRule(FName BoneName, TArrayView<const FTWBoneRule> Rules)
{
	const FString Name = BoneName.ToString();
	for (const FTWBoneRule& Rule : Rules)
	{
		if (!Rule.Pattern.IsEmpty() && MatchesWildcard(Name, Rule.Pattern))
		{
			return &Rule;
		}
	}
	return nullptr;
}

ETWJointRole FTWSkeletalCollisionService::GetBoneRole(FName BoneName, TArrayView<const FTWBoneRule> Rules)
{
	const FTWBoneRule* Rule = FindBoneRule(BoneName, Rules);
	return Rule ? Rule->Role : ClassifyBone(BoneName);
}

bool FTWSkeletalCollisionService::HasRecognizedLimbs(TArrayView<const FName> BoneNames)
{
	// Counts bones, not different roles, so two upper arms and two forearms are enough.
	// GenerateRegions uses the same minimum of four, but takes the roles from the bone rules
	// first.
	int32 Count = 0;
	for (const FName Name : BoneNames)
	{
		const ETWJointRole Role = ClassifyBone(Name);
		Count += Role == ETWJointRole::Shoulder || Role == ETWJointRole::Elbow || Role == ETWJointRole::Hip ||
				 Role == ETWJointRole::Knee;
	}
	return Count > 3;
}

TArray<FTWBoneRule> FTWSkeletalCollisionService::GatherBoneRules(TArrayView<const FTWBoneRule> Rules)
{
	check(IsInGameThread());
	// The caller's rules come first and the profile's are appended, so FindBoneRule prefers the
	// caller's when both match.
	TArray<FTWBoneRule> Gathered(Rules.GetData(), Rules.Num());
	const UTWSettings* Settings = GetDefault<UTWSettings>();
	// With no profile set, or one that fails to load as a skeleton profile, the caller's rules are
	// returned alone. The load is synchronous and blocks until the asset is there.
	const FSoftObjectPtr Profile(Settings->DefaultSkeletonProfile.ToSoftObjectPath());
	if (Profile.IsNull())
	{
		return Gathered;
	}
	if (const UTWSkeletonProfile* Loaded = Cast<UTWSkeletonProfile>(Profile.LoadSynchronous()))
	{
		Gathered.Append(Loaded->Rules);
	}
	return Gathered;
}

// Angles are in degrees. WriteBoneBodies uses these limits when limits by type are on and no rule
// with custom limits matches the bone.
FTWJointLimit FTWSkeletalCollisionService::GetJointLimit(ETWJointRole Role)
{
	// Swing 1, swing 2 and twist of the cones; hinges open forward (elbow, fingers, toes) or backward (knee) from the
	// reference pose.
	const auto Cone = [](float Swing1, float Swing2, float Twist)
	{
		// Kind is not assigned here, so cones rely on the default of FTWJointLimit.
		FTWJointLimit Limit;
		Limit.Swing1 = Swing1;
		Limit.Swing2 = Swing2;
		Limit.Twist = Twist;
		return Limit;
	};
	const auto Hinge = [](float Range, ETWBendDirection Direction)
	{
		// HingeBack keeps its default, so only the range ahead of the reference pose differs
		// between hinges.
		FTWJointLimit Limit;
		Limit.Kind = ETWJointKind::Hinge;
		Limit.HingeRange = Range;
		Limit.BendDirection = Direction;
		return Limit;
	};
	switch (Role)
	{
		case ETWJointRole::Pelvis:
			return Cone(15, 15, 15);
		case ETWJointRole::Spine:
			return Cone(20, 20, 15);
		case ETWJointRole::Neck:
			return Cone(30, 30, 30);
		case ETWJointRole::Head:
			return Cone(30, 30, 45);
		case ETWJointRole::Clavicle:
			return Cone(15, 15, 10);
		case ETWJointRole::Shoulder:
			return Cone(70, 70, 45);
		case ETWJointRole::Elbow:
			return Hinge(140, ETWBendDirection::Forward);
		case ETWJointRole::Wrist:
			return Cone(45, 30, 30);
		case ETWJointRole::Hip:
			return Cone(50, 50, 30);
		case ETWJointRole::Knee:
			return Hinge(140, ETWBendDirection::Backward);
		case ETWJointRole::Ankle:
			return Cone(30, 20, 10);
		case ETWJointRole::Toe:
			return Hinge(45, ETWBendDirection::Forward);
		case ETWJointRole::Finger:
			return Hinge(90, ETWBendDirection::Forward);
		case ETWJointRole::Face:
			return Cone(10, 10, 10);
		case ETWJointRole::Other:
			break;
	}
	// Reached by Other, which gets a moderately loose cone.
	return Cone(45, 45, 45);
}
