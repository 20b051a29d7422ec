// ecf/swedastx/orvo_ecf_swedastx_dll.cpp — the Sweda STX printer's fiscal-memory (MF) and detail
// memory (MFD) files, their mirror, the fiscal-authority files and the CAT52 records, made by the
// maker's library "CONVECF.DLL": the driver binds its six exports, writes the library's settings
// "SWC.INI" beside it, lends it the serial port for the call, takes the port back and checks
// that the file was written. Files named without a folder go to the data folder.
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "ecf/sweda/convecf.h"
#include "ecf/swedastx/orvo_ecf_swedastx.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {
namespace {

using FnConectaSTX = int (*)(int, const char*);
using FnUmTextoSTX = int (*)(const char*);
using FnDoisTextosSTX = int (*)(const char*, const char*);
using FnCincoTextosSTX = int (*)(const char*, const char*, const char*, const char*, const char*);

// The fiscal-memory download the CAT52 records and the TDM file are made from.
constexpr const char* kDownloadMFSTX = "Orvo.MF";

void ConfereArquivoSTX(const std::string& arquivo, const char* funcao) {
  if (!std::filesystem::exists(arquivo))
    throw EOrvoECFErro(std::string("Erro na execução de ") + funcao + ".\r\nArquivo: \"" + arquivo + "\" não gerado");
}

// The program folder, ending with a separator.
std::string PastaDoProgramaSTX() {
  std::string pasta = foundation::PastaDoPrograma();
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  return pasta;
}

// A serial number fit to name a folder: letters, digits, blanks and dashes only.
bool SerieParaPastaSTX(const std::string& serie) {
  if (serie.empty()) return false;
  for (unsigned char c : serie)
    if (!std::isalnum(c) && c != ' ' && c != '-') return false;
  return true;
}

}  // namespace

std::string TOrvoECFSwedaSTX::DescricaoErroDLL(int Resultado) {
  static const struct {
    int codigo;
    const char* texto;
  } kErros[] = {
      {0, "Erro de comunicação."},
      {-1, "Falta movimento em um dos arquivos binários."},
      {-2, "Parâmetro inválido na função."},
      {-3, "Não existe movimento"},
      {-27, "Status do ECF diferente de 6,0,0,0 (Ack,St1,St2,St3)."},
      {-30, "Não implementado no modelo conectado."},
  };
  std::string texto = "Cod.: " + std::to_string(Resultado);
  for (const auto& e : kErros)
    if (e.codigo == Resultado) texto += std::string(" - ") + e.texto;
  return texto;
}

std::string TOrvoECFSwedaSTX::ArquivoNaPasta(const std::string& NomeArquivo) const {
  return ArquivoNaPastaCONVECF(PastaDados, NomeArquivo);
}

std::string TOrvoECFSwedaSTX::ImagemDaMemoria(const std::string& Nome) const {
  return PastaDoProgramaSTX() + "SWEDA/" + Nome;
}

void TOrvoECFSwedaSTX::CarregaFuncaoDLL(const char* Nome, void*& Campo) { fsBiblioteca->Vincular(*this, Nome, Campo); }

void TOrvoECFSwedaSTX::CarregaFuncoesDLL() {
  if (!fsBiblioteca) fsBiblioteca = TOrvoBibliotecaCONVECF::Obter(PathDLL(), false);
  CarregaFuncaoDLL("ECF_AbreConnectC", xECF_AbreConnectC);
  CarregaFuncaoDLL("ECF_DownloadMFD", xECF_DownloadMFD);
  CarregaFuncaoDLL("ECF_GeraRegistrosCAT52MFD", xECF_GeraRegistrosCAT52MFD);
  CarregaFuncaoDLL("ECF_DownloadMF", xECF_DownloadMF);
  CarregaFuncaoDLL("ECF_ReproduzirMemoriaFiscalMFD", xECF_ReproduzirMemoriaFiscalMFD);
  CarregaFuncaoDLL("ECF_FechaPortaSerial", xECF_FechaPortaSerial);
}

void TOrvoECFSwedaSTX::AbrePortaDLL() {
  int porta = 0;
  int32_t velocidade = 0;
  if (devices::TOrvoDevice* d = Device()) {
    std::string digitos;
    for (char c : d->Porta())
      if (c >= '0' && c <= '9') digitos += c;
    if (!digitos.empty() && digitos.size() <= 9) porta = std::stoi(digitos);
    velocidade = d->Baud();
  }
  Desativar();
  PausaDoECF(500);
  const std::string pasta = PastaDoProgramaSTX();
  const std::string ini = "[COMUNICAÇÃO]\r\nPORTA=" + std::to_string(porta) + "\r\nVELOCIDADE=" +
                          std::to_string(velocidade) + "\r\nLOG=" + pasta + "LogDLLSweda.txt\r\n\r\n[SWEDA]\r\nDIRETORIO=" +
                          pasta + "\r\n";
  // The library is a Windows one: it reads its settings in the ANSI code page.
  fsBiblioteca->GravarConfiguracao(foundation::TextoParaAnsi(ini));
  const int resultado = reinterpret_cast<FnConectaSTX>(xECF_AbreConnectC)(0, pasta.c_str());
  if (resultado != 1)
    throw EOrvoECFErro("Erro: " + std::to_string(resultado) + " ao abrir a Porta com:\r\nECF_AbrePortaSerial");
}

void TOrvoECFSwedaSTX::ComBibliotecaSTX(const std::function<void()>& Chamada, bool IgnorarFalhaDaVolta) {
  CarregaFuncoesDLL();
  TOrvoBibliotecaCONVECF::Emprestar(*this, xECF_FechaPortaSerial, [this] { AbrePortaDLL(); }, Chamada,
                                    IgnorarFalhaDaVolta);
}

void TOrvoECFSwedaSTX::EspelhoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                                      TOrvoECFTipoDocumentoSet) {
  const std::string arquivo = ArquivoNaPasta(NomeArquivo);
  ComBibliotecaSTX([&] {
    const int r = reinterpret_cast<FnCincoTextosSTX>(xECF_DownloadMFD)(
        arquivo.c_str(), "1", DataCONVECF(DataInicial).c_str(), DataCONVECF(DataFinal).c_str(), "0");
    if (r != 1) throw EOrvoECFErro("Erro ao executar ECF_DownloadMFD.\r\n" + DescricaoErroDLL(r));
  });
  ConfereArquivoSTX(arquivo, "ECF_DownloadMFD");
}

void TOrvoECFSwedaSTX::EspelhoMFD_DLL(int32_t COOInicial, int32_t COOFinal, const std::string& NomeArquivo,
                                      TOrvoECFTipoDocumentoSet) {
  const std::string arquivo = ArquivoNaPasta(NomeArquivo);
  ComBibliotecaSTX([&] {
    const int r = reinterpret_cast<FnCincoTextosSTX>(xECF_DownloadMFD)(
        arquivo.c_str(), "2", foundation::InteiroComZeros(COOInicial, 6).c_str(),
        foundation::InteiroComZeros(COOFinal, 6).c_str(), "0");
    if (r != 1) throw EOrvoECFErro("Erro ao executar ECF_DownloadMFD.\r\n" + DescricaoErroDLL(r));
  });
  ConfereArquivoSTX(arquivo, "ECF_DownloadMFD");
}

void TOrvoECFSwedaSTX::ReproduzirMFD(const std::string& Tipo, const std::string& Inicial, const std::string& Final,
                                     const std::string& Arquivo, bool ComMF, const std::string& ErroReproduzir) {
  std::string imagem;
  if (ComMF) {
    imagem = (std::filesystem::path(Arquivo).parent_path() / "MF.BIN").string();
    std::error_code erro;
    std::filesystem::remove(imagem, erro);
    const int r = reinterpret_cast<FnUmTextoSTX>(xECF_DownloadMF)(imagem.c_str());
    if (r != 1) throw EOrvoECFErro("Erro ao executar xECFDownloadMF\r\nCod.: " + std::to_string(r));
  }
  const int r = reinterpret_cast<FnCincoTextosSTX>(xECF_ReproduzirMemoriaFiscalMFD)(
      Tipo.c_str(), Inicial.c_str(), Final.c_str(), Arquivo.c_str(), imagem.c_str());
  if (r != 1) throw EOrvoECFErro(ErroReproduzir + "\r\n" + DescricaoErroDLL(r));
}

void TOrvoECFSwedaSTX::ArquivoMFD_DLL(int32_t ContInicial, int32_t ContFinal, const std::string& NomeArquivo,
                                      TOrvoECFTipoDocumentoSet, devices::TOrvoECFFinalizaArqMFD Finalidade,
                                      devices::TOrvoECFTipoContador TipoContador) {
  const std::string arquivo = ArquivoNaPasta(NomeArquivo);
  const int digitos = TipoContador == devices::tpcCRZ ? 4 : 7;
  ComBibliotecaSTX([&] {
    ReproduzirMFD(Finalidade == devices::finTDM ? "3" : "2", foundation::InteiroComZeros(ContInicial, digitos),
                  foundation::InteiroComZeros(ContFinal, digitos), arquivo, Finalidade == devices::finMF,
                  "Erro ao executar xECF_ReproduzirMemoriaFiscalMFD.");
  });
  ConfereArquivoSTX(arquivo, "ECF_DownloadMFD");
}

void TOrvoECFSwedaSTX::ArquivoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                                      TOrvoECFTipoDocumentoSet, devices::TOrvoECFFinalizaArqMFD Finalidade) {
  const std::string arquivo = ArquivoNaPasta(NomeArquivo);
  const std::string inicial = DataCONVECF(DataInicial), final_ = DataCONVECF(DataFinal);
  ComBibliotecaSTX([&] {
    if (Finalidade != devices::finTDM) {
      ReproduzirMFD("2", inicial, final_, arquivo, Finalidade == devices::finMF,
                    "Erro ao executar ECF_ReproduzirMemoriaFiscalMFD.");
      return;
    }
    // The TDM file is reproduced from the very download made for it.
    const std::string mf = ArquivoNaPasta(kDownloadMFSTX);
    const int baixou = reinterpret_cast<FnUmTextoSTX>(xECF_DownloadMF)(mf.c_str());
    if (baixou != 1) throw EOrvoECFErro("Erro ao executar ECF_DownloadMF.\r\n" + DescricaoErroDLL(baixou));
    const int r = reinterpret_cast<FnCincoTextosSTX>(xECF_ReproduzirMemoriaFiscalMFD)(
        "3", inicial.c_str(), final_.c_str(), arquivo.c_str(), mf.c_str());
    if (r != 1) throw EOrvoECFErro("Erro ao executar ECF_ReproduzirMemoriaFiscalMFD.\r\n" + DescricaoErroDLL(r));
  });
  ConfereArquivoSTX(arquivo, "ECF_DownloadMFD");
}

void TOrvoECFSwedaSTX::ArquivoMF_Binario_DLL(const std::string& NomeArquivo) {
  const std::string arquivo = ArquivoNaPasta(NomeArquivo);
  const std::string serie = rtl::Trim(NumSerie());
  const std::string imagem = SerieParaPastaSTX(serie) ? ImagemDaMemoria(serie + "/" + serie + ".MF") : std::string();
  GravaLog("  Arquivo Binario deve estar em: " + imagem);
  ComBibliotecaSTX(
      [&] {
        GravaLog("   xECF_DownloadMF");
        const int r = reinterpret_cast<FnUmTextoSTX>(xECF_DownloadMF)(arquivo.c_str());
        if (r != 1) throw EOrvoECFErro("Erro ao executar ECF_DownloadMF.\r\n" + DescricaoErroDLL(r));
        if (!imagem.empty() && std::filesystem::exists(imagem)) foundation::CopiarArquivo(imagem, arquivo, false);
      },
      true);
  ConfereArquivoSTX(arquivo, "ECF_DownloadMF");
}

void TOrvoECFSwedaSTX::ArquivoMFD_Binario_DLL(devices::TOrvoECFTipoDownloadMFD Tipo, const std::string& NomeArquivo,
                                              const std::string& StrInicial, const std::string& StrFinal) {
  const std::string arquivo = ArquivoNaPasta(NomeArquivo);
  const std::string serie = rtl::Trim(NumSerie()), serieMFD = rtl::Trim(NumSerieMFD());
  const std::string imagem = SerieParaPastaSTX(serie) && SerieParaPastaSTX(serieMFD)
                                 ? ImagemDaMemoria(serie + "/" + serieMFD + ".MFD")
                                 : std::string();
  GravaLog("  Arquivo Binario deve estar em: " + imagem);
  const char* tipo = Tipo == devices::tdmfdData ? "1" : Tipo == devices::tdmfdCOO ? "2" : "0";
  ComBibliotecaSTX(
      [&] {
        GravaLog("   xECF_DownloadMFD");
        const int r = reinterpret_cast<FnCincoTextosSTX>(xECF_DownloadMFD)(arquivo.c_str(), tipo, StrInicial.c_str(),
                                                                            StrFinal.c_str(), "0");
        if (r != 1) throw EOrvoECFErro("Erro ao executar ECF_DownloadMFD.\r\n" + DescricaoErroDLL(r));
        if (!imagem.empty() && std::filesystem::exists(imagem)) foundation::CopiarArquivo(imagem, arquivo, false);
      },
      true);
  ConfereArquivoSTX(arquivo, "ECF_DownloadMFD");
}

void TOrvoECFSwedaSTX::PafMF_GerarCAT52(TDateTime DataInicial, TDateTime DataFinal, const std::string&,
                                        const std::string&) {
  const std::string mf = ArquivoNaPasta(kDownloadMFSTX);
  ComBibliotecaSTX(
      [&] {
        GravaLog("   xECF_DownloadMF");
        const int baixou = reinterpret_cast<FnUmTextoSTX>(xECF_DownloadMF)(mf.c_str());
        if (baixou != 1) throw EOrvoECFErro("Erro ao executar ECF_DownloadMF.\r\n" + DescricaoErroDLL(baixou));
        for (TDateTime dia = DataInicial; static_cast<int64_t>(dia) <= static_cast<int64_t>(DataFinal) || dia == DataInicial;
             dia += 1) {
          const std::string data = rtl::FormatDateTime("dd/mm/yyyy", dia, rtl::BrazilianFormatSettings());
          const int r = reinterpret_cast<FnDoisTextosSTX>(xECF_GeraRegistrosCAT52MFD)(mf.c_str(), data.c_str());
          if (r != 1)
            throw EOrvoECFErro("Erro ao executar ECF_DownloadMF.\r\n" + DescricaoErroDLL(r) + "\r\nPara a data de: \"" +
                               data + "\"");
        }
      },
      true);
}

}  // namespace orvo::ecf
