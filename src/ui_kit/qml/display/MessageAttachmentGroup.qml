import QtQuick
import Vesk.UiKit

// The attachments of a message bubble: pictures first (one alone, several as a grid of rows
// of one, two, then threes, tiles 1.5 times as wide as high), then every other attachment in
// its order. The chat module passes the view that draws one attachment; it gets
// `attachment`, `gridMode`, `isOwn` and `contentColor`.
Column {
    id: root

    // [{ kind, mimeType, fileName, ... }]
    property var attachments: []
    property bool isOwn: false
    property var contentColor: undefined
    property Component attachmentView: null

    readonly property var arrangement: AppAttachmentLayout.arrange(attachments)

    // Plain data for each row, so that the delegates need nothing from outside.
    readonly property var pictureRows: {
        const out = [];
        for (const row of arrangement.rows) {
            out.push(row.map(index => ({
                                "attachment": root.attachments[index],
                                "view": root.attachmentView,
                                "isOwn": root.isOwn,
                                "contentColor": root.contentColor,
                                "count": row.length
                            })));
        }
        return out;
    }
    readonly property var listed: {
        const out = [];
        if (arrangement.single >= 0)
            out.push(arrangement.single);
        for (const index of arrangement.others)
            out.push(index);
        return out.map(index => ({
                        "attachment": root.attachments[index],
                        "view": root.attachmentView,
                        "isOwn": root.isOwn,
                        "contentColor": root.contentColor
                    }));
    }

    spacing: 2

    Repeater {
        model: root.arrangement.single >= 0 ? [] : root.pictureRows
        Row {
            required property var modelData
            width: parent ? parent.width : 0
            spacing: 2
            Repeater {
                model: parent ? parent.modelData : []
                Loader {
                    required property var modelData
                    // The row's width shared equally, less the gaps.
                    width: parent ? (parent.width - (modelData.count - 1) * 2) / modelData.count : 0
                    height: width / 1.5
                    sourceComponent: modelData.view
                    onLoaded: {
                        item.attachment = modelData.attachment;
                        item.gridMode = true;
                        item.isOwn = modelData.isOwn;
                        if (modelData.contentColor !== undefined)
                            item.contentColor = modelData.contentColor;
                    }
                }
            }
        }
    }

    Repeater {
        model: root.listed
        Loader {
            required property var modelData
            width: parent ? parent.width : 0
            sourceComponent: modelData.view
            onLoaded: {
                item.attachment = modelData.attachment;
                item.gridMode = false;
                item.isOwn = modelData.isOwn;
                if (modelData.contentColor !== undefined)
                    item.contentColor = modelData.contentColor;
            }
        }
    }
}
