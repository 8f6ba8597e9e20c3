<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ApplicationStart</name>
    <message>
        <source>Nuvik展台</source>
        <translation>Nuvik Visualizer</translation>
    </message>
    <message>
        <source>正在检查更新...</source>
        <translation>Checking for updates...</translation>
    </message>
</context>
<context>
    <name>Artwork</name>
    <message>
        <source>Nuvik展台</source>
        <translation>Nuvik Visualizer</translation>
    </message>
</context>
<context>
    <name>CameraControlsModel</name>
    <message>
        <source>亮度</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>对比度</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>饱和度</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>锐度</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>白平衡</source>
        <translation>White balance</translation>
    </message>
    <message>
        <source>曝光</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>对焦</source>
        <translation>Focus</translation>
    </message>
    <message>
        <source>防闪烁</source>
        <translation>Anti-flicker</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
</context>
<context>
    <name>CameraSettingsPanel</name>
    <message>
        <source>摄像头设置</source>
        <translation>Camera settings</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>此摄像头没有可调节的设置</source>
        <translation>This camera has no adjustable settings</translation>
    </message>
    <message>
        <source>Nuvik展台</source>
        <translation>Nuvik Visualizer</translation>
    </message>
</context>
<context>
    <name>ControlMenu</name>
    <message>
        <source>还原</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>实时</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>定格</source>
        <translation>Freeze</translation>
    </message>
    <message>
        <source>左右镜像</source>
        <translation>Mirror</translation>
    </message>
    <message>
        <source>上下翻转</source>
        <translation>Flip</translation>
    </message>
    <message>
        <source>Nuvik展台</source>
        <translation>Nuvik Visualizer</translation>
    </message>
    <message>
        <source>扫描</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>文档增强</source>
        <translation>Enhance</translation>
    </message>
</context>
<context>
    <name>CustomPushButton_2</name>
    <message>
        <source>%1（再次点击返回摄像头）</source>
        <translation>%1 (click again for the camera)</translation>
    </message>
    <message>
        <source>%1 扫描</source>
        <translation>%1 scan</translation>
    </message>
</context>
<context>
    <name>DevicesMenu</name>
    <message>
        <source>Nuvik展台</source>
        <translation>Nuvik Visualizer</translation>
    </message>
</context>
<context>
    <name>EarsePage</name>
    <message>
        <source>&gt;&gt;&gt;   滑动清屏</source>
        <translation>&gt;&gt;&gt;   Slide to clear</translation>
    </message>
    <message>
        <source>Nuvik展台</source>
        <translation>Nuvik Visualizer</translation>
    </message>
</context>
<context>
    <name>ExportFileWidget</name>
    <message>
        <source>保存图片</source>
        <translation>Save pictures</translation>
    </message>
    <message>
        <source>取消导出</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>打开文件夹</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ExportFileWorker</name>
    <message>
        <source>第%1页.png</source>
        <extracomment>File name of the exported page number %1</extracomment>
        <translation>Page %1.png</translation>
    </message>
</context>
<context>
    <name>ExportFolder</name>
    <message>
        <source>Nuvik展台图片导出-%1</source>
        <extracomment>Folder of one picture export; %1 is the moment it started (yyyyMMdd-hhmmss)</extracomment>
        <translation>Nuvik pictures-%1</translation>
    </message>
</context>
<context>
    <name>GalleryPrompts</name>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>放弃</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message numerus="yes">
        <source>上次有%n张照片未保存，是否恢复？</source>
        <translation>
            <numerusform>%n photo was not saved last time. Restore it?</numerusform>
            <numerusform>%n photos were not saved last time. Restore them?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>有%n张照片尚未保存，确定退出？</source>
        <translation>
            <numerusform>%n photo is not saved yet. Quit anyway?</numerusform>
            <numerusform>%n photos are not saved yet. Quit anyway?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GalleryTexts</name>
    <message>
        <source>保存本地（%1）</source>
        <translation>Save (%1)</translation>
    </message>
    <message>
        <source>正在导出%1/%2 : %3</source>
        <translation>Exporting %1/%2: %3</translation>
    </message>
    <message>
        <source>保存位置：%1</source>
        <translation>Saved in: %1</translation>
    </message>
    <message>
        <source>未找到文件管理器，请按上面的位置打开文件夹</source>
        <translation>No file manager found. Open the folder shown above yourself.</translation>
    </message>
    <message>
        <source>无法创建图片目录%1</source>
        <translation>Cannot create the picture folder %1</translation>
    </message>
    <message numerus="yes">
        <source>已选：%n张</source>
        <translation>
            <numerusform>Selected: %n</numerusform>
            <numerusform>Selected: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>导出完成，共计生成%n张图片</source>
        <translation>
            <numerusform>Done: %n picture saved</numerusform>
            <numerusform>Done: %n pictures saved</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>另有%n张图片无法写入</source>
        <translation>
            <numerusform>%n picture could not be written</numerusform>
            <numerusform>%n pictures could not be written</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GetUpdateZip</name>
    <message>
        <source>Nuvik展台</source>
        <translation>Nuvik Visualizer</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>Update now</translation>
    </message>
    <message>
        <source>取消更新</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>升级完成，快来体验新版本吧</source>
        <translation>Update finished. Enjoy the new version!</translation>
    </message>
    <message>
        <source>立即打开</source>
        <translation>Open now</translation>
    </message>
    <message>
        <source>升级包正在下载与安装</source>
        <translation>Downloading and installing the update</translation>
    </message>
    <message>
        <source>0%</source>
        <translation>0%</translation>
    </message>
    <message>
        <source>下载失败</source>
        <translation>Download failed</translation>
    </message>
    <message>
        <source>需要管理员授权</source>
        <translation>Administrator approval needed</translation>
    </message>
    <message>
        <source>安装失败</source>
        <translation>Installation failed</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Nuvik展台 更新</source>
        <translation>Nuvik Visualizer Update</translation>
    </message>
</context>
<context>
    <name>ImageMenu</name>
    <message>
        <source>选择对比图片</source>
        <translation>Choose pictures to compare</translation>
    </message>
    <message>
        <source>添加本地图片</source>
        <translation>Add pictures</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>摄像头</source>
        <translation>Cameras</translation>
    </message>
    <message>
        <source>选择图片</source>
        <translation>Choose pictures</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>图片 (*.png *.jpg *.jpeg *.bmp)</source>
        <translation>Pictures (*.png *.jpg *.jpeg *.bmp)</translation>
    </message>
    <message>
        <source>无法打开图片</source>
        <translation>Cannot open the picture</translation>
    </message>
    <message>
        <source>照片无法保存到磁盘，崩溃后将无法恢复，请及时导出</source>
        <translation>Photos cannot be written to disk and would be lost in a crash: export them soon</translation>
    </message>
    <message>
        <source>包含批注</source>
        <translation>Include notes</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>设备列表</source>
        <translation>Cameras</translation>
    </message>
    <message>
        <source>分辨率</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>摄像头设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>关于我们</source>
        <translation>About</translation>
    </message>
    <message>
        <source>返回白板</source>
        <translation>Back to whiteboard</translation>
    </message>
    <message>
        <source>退出展台</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Nuvik展台</source>
        <translation>Nuvik Visualizer</translation>
    </message>
</context>
<context>
    <name>MainToolBar_Left</name>
    <message>
        <source>Nuvik展台</source>
        <translation>Nuvik Visualizer</translation>
    </message>
</context>
<context>
    <name>MainToolBar_MidLeft</name>
    <message>
        <source>移动</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>批注</source>
        <translation>Pen</translation>
    </message>
    <message>
        <source>橡皮擦</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Nuvik展台</source>
        <translation>Nuvik Visualizer</translation>
    </message>
</context>
<context>
    <name>MainToolBar_MidRight</name>
    <message>
        <source>截图</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>文字识别</source>
        <translation>Read text</translation>
    </message>
    <message>
        <source>拍照</source>
        <translation>Photo</translation>
    </message>
    <message>
        <source>画面控制</source>
        <translation>View</translation>
    </message>
    <message>
        <source>录制</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Nuvik展台</source>
        <translation>Nuvik Visualizer</translation>
    </message>
</context>
<context>
    <name>MainToolBar_right</name>
    <message>
        <source>对比教学</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取消对比教学</source>
        <translation>End comparison</translation>
    </message>
    <message>
        <source>取消保存图片</source>
        <translation>Cancel saving</translation>
    </message>
</context>
<context>
    <name>MainWidget</name>
    <message>
        <source>检测到展台摄像头，点击切换</source>
        <translation>Document camera found. Click to switch</translation>
    </message>
    <message>
        <source>展台摄像头已恢复</source>
        <translation>Document camera is back</translation>
    </message>
    <message>
        <source>定格</source>
        <translation>Freeze</translation>
    </message>
    <message>
        <source>正在查找设备...</source>
        <translation>Looking for cameras...</translation>
    </message>
    <message>
        <source>正在打开摄像头...</source>
        <translation>Opening the camera...</translation>
    </message>
    <message>
        <source>摄像头打开失败</source>
        <translation>The camera could not be opened</translation>
    </message>
    <message>
        <source>选择摄像头</source>
        <translation>Choose a camera</translation>
    </message>
    <message>
        <source>选择图片或者摄像头</source>
        <translation>Choose a picture or a camera</translation>
    </message>
    <message>
        <source>Nuvik展台</source>
        <translation>Nuvik Visualizer</translation>
    </message>
    <message>
        <source>缺少摄像头组件，请重新安装</source>
        <translation>Camera module missing. Please reinstall.</translation>
    </message>
</context>
<context>
    <name>MsgWidget</name>
    <message>
        <source>ABOUT US</source>
        <translation>ABOUT US</translation>
    </message>
    <message>
        <source>版权所有：</source>
        <translation>Copyright:</translation>
    </message>
    <message>
        <source>Copyright © Nuvik. All rights reserved.</source>
        <translation>Copyright © Nuvik. All rights reserved.</translation>
    </message>
    <message>
        <source>联系地址：</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>联系电话：</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>当前版本：</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>快捷键：</source>
        <translation>Shortcuts:</translation>
    </message>
    <message>
        <source>官方网址：</source>
        <translation>Website:</translation>
    </message>
</context>
<context>
    <name>OCRResultWidget</name>
    <message>
        <source>文字识别结果</source>
        <translation>Recognised text</translation>
    </message>
    <message>
        <source>未识别到文字，您可以：</source>
        <translation>No text was found. You can:</translation>
    </message>
    <message>
        <source>1、检查字体是否清晰、端正。</source>
        <translation>1. Check that the text is sharp and straight.</translation>
    </message>
    <message>
        <source>2、检查外网服务是否已连接。</source>
        <translation>2. Check the Internet connection.</translation>
    </message>
    <message>
        <source>3、联系我们：</source>
        <translation>3. Contact us:</translation>
    </message>
    <message>
        <source>重新识别</source>
        <translation>Try again</translation>
    </message>
    <message>
        <source>复制选中</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>复制全部</source>
        <translation>Copy all</translation>
    </message>
    <message>
        <source>导出文档</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>请选中需要复制的文本</source>
        <translation>Select the text to copy first</translation>
    </message>
    <message>
        <source>已复制</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>导出文件</source>
        <translation>Export text</translation>
    </message>
    <message>
        <source>文件类型 (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>文件打开失败</source>
        <translation>The file could not be opened</translation>
    </message>
    <message>
        <source>已导出</source>
        <translation>Exported</translation>
    </message>
</context>
<context>
    <name>OCRToolBar</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>识别</source>
        <translation>Recognise</translation>
    </message>
</context>
<context>
    <name>OCRWidget</name>
    <message>
        <source>识别区域不能小于%1x%1</source>
        <translation>The area must be at least %1x%1</translation>
    </message>
    <message>
        <source>正在识别</source>
        <translation>Recognising</translation>
    </message>
    <message>
        <source>请拖拽一个区域识别文字</source>
        <translation>Drag over an area to read its text</translation>
    </message>
    <message>
        <source>Nuvik展台</source>
        <translation>Nuvik Visualizer</translation>
    </message>
</context>
<context>
    <name>PenPage</name>
    <message>
        <source>Nuvik展台</source>
        <translation>Nuvik Visualizer</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>未检测到麦克风，录制的视频没有声音</source>
        <translation>No microphone found: the video will have no sound</translation>
    </message>
    <message>
        <source>无法创建视频目录%1</source>
        <translation>Cannot create the video folder %1</translation>
    </message>
    <message>
        <source>磁盘空间不足，无法开始录制</source>
        <translation>Not enough disk space to start recording</translation>
    </message>
    <message>
        <source>正在保存上一段录制，请稍候</source>
        <translation>Still saving the last recording, please wait</translation>
    </message>
    <message>
        <source>录制已保存：%1</source>
        <translation>Recording saved: %1</translation>
    </message>
    <message>
        <source>磁盘空间不足，录制已停止，已保存：%1</source>
        <translation>Disk full: recording stopped and saved: %1</translation>
    </message>
    <message>
        <source>摄像头已断开，录制已停止，已保存：%1</source>
        <translation>Camera disconnected: recording stopped and saved: %1</translation>
    </message>
    <message>
        <source>录制出错，已保存录好的部分：%1</source>
        <translation>Recording error: the part so far was saved: %1</translation>
    </message>
    <message>
        <source>磁盘空间不足，录像未能保存，下次启动时将恢复录好的部分</source>
        <translation>Disk full: the recording could not be saved; what was recorded will be recovered at the next start</translation>
    </message>
    <message>
        <source>录制出错，录像未能保存，下次启动时将恢复录好的部分</source>
        <translation>Recording error: the recording could not be saved; what was recorded will be recovered at the next start</translation>
    </message>
    <message>
        <source>录制失败：%1</source>
        <translation>Recording failed: %1</translation>
    </message>
</context>
<context>
    <name>RecordingFile</name>
    <message>
        <source>Nuvik展台录制-%1.webm</source>
        <extracomment>File name of a recording; %1 is the moment it started (yyyyMMdd-hhmmss)</extracomment>
        <translation>Nuvik recording-%1.webm</translation>
    </message>
</context>
<context>
    <name>RecordingNotice</name>
    <message>
        <source>打开文件夹</source>
        <translation>Open folder</translation>
    </message>
</context>
<context>
    <name>ResolutionMenu</name>
    <message>
        <source>Nuvik展台</source>
        <translation>Nuvik Visualizer</translation>
    </message>
</context>
<context>
    <name>ShortcutTable</name>
    <message>
        <source>撤销 / 重做</source>
        <translation>Undo / redo</translation>
    </message>
    <message>
        <source>画笔 / 橡皮擦 / 移动</source>
        <translation>Pen / eraser / move</translation>
    </message>
    <message>
        <source>空格</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>定格 / 实时</source>
        <translation>Freeze / live</translation>
    </message>
    <message>
        <source>向左 / 向右旋转</source>
        <translation>Rotate left / right</translation>
    </message>
    <message>
        <source>放大 / 缩小</source>
        <translation>Zoom in / out</translation>
    </message>
    <message>
        <source>还原大小</source>
        <translation>Original size</translation>
    </message>
    <message>
        <source>保存图片</source>
        <translation>Save pictures</translation>
    </message>
    <message>
        <source>拍照</source>
        <translation>Take a photo</translation>
    </message>
    <message>
        <source>左右镜像 / 上下翻转</source>
        <translation>Mirror / flip</translation>
    </message>
    <message>
        <source>开始 / 停止录制</source>
        <translation>Start / stop recording</translation>
    </message>
    <message>
        <source>关闭菜单、面板或文字识别</source>
        <translation>Close a menu, panel or text recognition</translation>
    </message>
    <message>
        <source>上一张 / 下一张图片，最后一张之后回到摄像头</source>
        <translation>Previous / next picture; after the last, back to the camera</translation>
    </message>
    <message>
        <source>+ / −、Ctrl+滚轮</source>
        <translation>+ / −, Ctrl+wheel</translation>
    </message>
    <message>
        <source>扫描</source>
        <translation>Scan</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>新版本升级</source>
        <translation>Update Nuvik Visualizer</translation>
    </message>
</context>
</TS>
