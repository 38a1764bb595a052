/*
 * Keeps entry counts and times of nested sections in two views at once, a tree and a flat table.
 * Begin finds or makes a record in each view, enters it and pauses the timer of the section around
 * it; End leaves both records and resumes that outer timer. Calls must nest like a stack, since
 * End closes the innermost section whatever handle it gets. Both views point into one pool, so its
 * records must not move.
 */
#include "vorn/utils/profiler/profilehandler.h"

#include <limits>

namespace vorn {

namespace {

const size_t kPoolGrowth = 200;

void Fold(unsigned value, unsigned& minimum, unsigned& maximum, unsigned& total)
{
	// Two separate tests, as the first value folded may set both: 7 is below the starting minimum
	// and above the starting maximum of 0.
	if (value < minimum)
	{
		minimum = value;
	}
	if (value > maximum)
	{
		maximum = value;
	}
	total += value;
}

}  // namespace

CProfileHandler::Record::Record() :
	line(0),
	index(0),
	total{0, 0, 0},
	frame{0, 0, 0},
	minimum{std::numeric_limits<unsigned>::max(), std::numeric_limits<unsigned>::max(),
			std::numeric_limits<unsigned>::max()},
	maximum{0, 0, 0},
	frameNumber(0),
	flag(false),
	parent(nullptr)
{
}

void CProfileHandler::Record::Enter(int frameNow)
{
	// A frame is folded only at the next entry in a different one, so the statistics lack the
	// counts still held in frame.
	if (frameNow != frameNumber)
	{
		Fold(frame.entries, minimum.entries, maximum.entries, total.entries);
		Fold(frame.time, minimum.time, maximum.time, total.time);
		Fold(frame.innerTime, minimum.innerTime, maximum.innerTime, total.innerTime);
		frame = Counts{0, 0, 0};
		frameNumber = frameNow;
	}
	++frame.entries;
	ownTimer.Reset();
	ownTimer.Resume();
}

void CProfileHandler::Record::Leave(unsigned elapsedMs)
{
	frame.time += elapsedMs;
	// The own timer is paused while inner sections run, so the rest of the elapsed time is theirs:
	// 10 ms with 4 ms own adds 6 ms.
	const unsigned own = ownTimer.GetTime();
	// Both clocks tick in whole milliseconds; the own time cannot honestly
	// exceed the scope's.
	frame.innerTime += elapsedMs > own ? elapsedMs - own : 0;
}

CProfileHandler::CProfileHandler() : m_recordsUsed(0), m_frame(0), m_currentTree(nullptr)
{
	m_pool.resize(kPoolGrowth);
}

CProfileHandler::~CProfileHandler()
{
	// Another handler may have been set since; that one must stay.
	if (GetProfileHandler() == this)
	{
		SetProfileHandler(nullptr);
	}
}

CProfileHandler::Record* CProfileHandler::NewRecord(const std::string& sectionName, const std::string& fileName,
													int line)
{
	if (m_recordsUsed >= m_pool.size())
	{
		m_pool.resize(m_recordsUsed + kPoolGrowth);
	}
	Record* record = &m_pool[m_recordsUsed];
	record->index = static_cast<int>(m_recordsUsed);
	++m_recordsUsed;
	record->sectionName = sectionName;
	record->fileName = fileName;
	record->line = line;
	return record;
}

CProfileHandler::Record* CProfileHandler::Find(const std::list<Record*>& records, const std::string& sectionName,
											   const std::string& fileName, int line)
{
	for (Record* record : records)
	{
		if (record->sectionName == sectionName && record->fileName == fileName && record->line == line)
		{
			return record;
		}
	}
	return nullptr;
}

int CProfileHandler::Begin(const std::string& fileName, int line, const std::string& sectionName,
						   const std::string&)
{
	std::list<Record*>& siblings = m_currentTree != nullptr ? m_currentTree->children : m_roots;
	// Only siblings are searched: a section reached from two different parents has two tree
	// records but one flat record.
	Record* tree = Find(siblings, sectionName, fileName, line);
	if (tree == nullptr)
	{
		tree = NewRecord(sectionName, fileName, line);
		siblings.push_back(tree);
	}
	tree->parent = m_currentTree;
	tree->Enter(m_frame);
	if (m_currentTree != nullptr)
	{
		m_currentTree->ownTimer.Pause();
	}
	m_currentTree = tree;

	Record* flat = Find(m_flat, sectionName, fileName, line);
	if (flat == nullptr)
	{
		flat = NewRecord(sectionName, fileName, line);
		m_flat.push_back(flat);
	}
	flat->Enter(m_frame);
	if (!m_flatStack.empty())
	{
		m_flatStack.back()->ownTimer.Pause();
	}
	m_flatStack.push_back(flat);

	return tree->index;
}

void CProfileHandler::End(int, int, int elapsedMs)
{
	// A negative time counts as 0; cast directly, -1 would become the largest unsigned value.
	const unsigned elapsed = elapsedMs > 0 ? static_cast<unsigned>(elapsedMs) : 0;
	if (m_currentTree != nullptr)
	{
		m_currentTree->Leave(elapsed);
		m_currentTree = m_currentTree->parent;
		if (m_currentTree != nullptr)
		{
			m_currentTree->ownTimer.Resume();
		}
	}

	if (!m_flatStack.empty())
	{
		m_flatStack.back()->Leave(elapsed);
		m_flatStack.pop_back();
		if (!m_flatStack.empty())
		{
			m_flatStack.back()->ownTimer.Resume();
		}
	}
}

}  // namespace vorn
