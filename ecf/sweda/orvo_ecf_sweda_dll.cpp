// ecf/sweda/orvo_ecf_sweda_dll.cpp — the Sweda printer's detail (MFD) and fiscal memory files
// made by the maker's library "CONVECF.DLL": the driver binds its five exports, lends it the
// serial port for the call (the library opens and closes it itself), takes the port back and
// checks that the file was written. Files named without a folder go to the data folder.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ecf/sweda/convecf.h"
#include "ecf/sweda/orvo_ecf_sweda.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "platform/rtl/date_time.h"

namespace orvo::ecf {
namespace {

using FnSemArgumentosSweda = int (*)();
using FnUmTextoSweda = int (*)(const char*);
using FnCincoTextosSweda = int (*)(const char*, const char*, const char*, const char*, const char*);

void ConfereResultadoSweda(int resultado, const std::string& mensagem) {
  if (resultado != 1) throw EOrvoECFErro(mensagem + std::to_string(resultado));
}

void ConfereArquivoSweda(const std::string& arquivo, const char* funcao) {
  if (!std::filesystem::exists(arquivo))
    throw EOrvoECFErro(std::string("Erro na execução de ") + funcao + ".\r\nArquivo: \"" + arquivo + "\" não gerado");
}

}  // namespace

std::string TOrvoECFSweda::ArquivoNaPasta(const std::string& NomeArquivo) const {
  return ArquivoNaPastaCONVECF(PastaDados, NomeArquivo);
}

void TOrvoECFSweda::CarregaFuncaoDLL(const char* Nome, void*& Campo) { fsBiblioteca->Vincular(*this, Nome, Campo); }

void TOrvoECFSweda::CarregaFuncoesDLL() {
  // The library's settings file "SWC.INI" beside it is left alone: it holds the port the shop
  // set for the library, and the Sweda STX driver writes it before each of its connections.
  if (!fsBiblioteca) fsBiblioteca = TOrvoBibliotecaCONVECF::Obter(PathDLL());
  CarregaFuncaoDLL("ECF_AbrePortaSerial", xECF_AbrePortaSerial);
  CarregaFuncaoDLL("ECF_DownloadMFD", xECF_DownloadMFD);
  CarregaFuncaoDLL("ECF_ReproduzirMemoriaFiscalMFD", xECF_ReproduzirMemoriaFiscalMFD);
  CarregaFuncaoDLL("ECF_FechaPortaSerial", xECF_FechaPortaSerial);
  CarregaFuncaoDLL("ECF_DownloadMF", xECF_DownloadMF);
}

void TOrvoECFSweda::AbrePortaSerialDLL() {
  const int resultado = reinterpret_cast<FnSemArgumentosSweda>(xECF_AbrePortaSerial)();
  if (resultado != 1)
    throw EOrvoECFErro("Erro: " + std::to_string(resultado) + " ao abrir a Porta com:\r\nECF_AbrePortaSerial");
}

void TOrvoECFSweda::ComBibliotecaSweda(const std::function<void()>& Chamada, bool IgnorarFalhaDaVolta) {
  CarregaFuncoesDLL();
  TOrvoBibliotecaCONVECF::Emprestar(
      *this, xECF_FechaPortaSerial,
      [this] {
        Desativar();
        AbrePortaSerialDLL();
      },
      Chamada, IgnorarFalhaDaVolta);
}

void TOrvoECFSweda::EspelhoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                                   TOrvoECFTipoDocumentoSet) {
  const std::string arquivo = ArquivoNaPasta(NomeArquivo);
  ComBibliotecaSweda([&] {
    ConfereResultadoSweda(reinterpret_cast<FnCincoTextosSweda>(xECF_DownloadMFD)(
                              arquivo.c_str(), "1", DataCONVECF(DataInicial).c_str(), DataCONVECF(DataFinal).c_str(), "0"),
                          "Erro ao executar ECF_DownloadMFD.\r\nCod.: ");
  });
  ConfereArquivoSweda(arquivo, "ECF_DownloadMFD");
}

void TOrvoECFSweda::EspelhoMFD_DLL(int32_t COOInicial, int32_t COOFinal, const std::string& NomeArquivo,
                                   TOrvoECFTipoDocumentoSet) {
  const std::string arquivo = ArquivoNaPasta(NomeArquivo);
  ComBibliotecaSweda([&] {
    ConfereResultadoSweda(reinterpret_cast<FnCincoTextosSweda>(xECF_DownloadMFD)(
                              arquivo.c_str(), "2", foundation::InteiroComZeros(COOInicial, 6).c_str(),
                              foundation::InteiroComZeros(COOFinal, 6).c_str(), "0"),
                          "Erro ao executar ECF_DownloadMFD.\r\nCod.: ");
  });
  ConfereArquivoSweda(arquivo, "ECF_DownloadMFD");
}

namespace {

// The fiscal-memory image downloaded next to the output file, then reproduced into it; the
// same full name is given to both calls.
void ReproduzirMFDSweda(void* downloadMF, void* reproduzir, const std::string& arquivo, const std::string& inicial,
                        const std::string& final_) {
  const std::string imagem = (std::filesystem::path(arquivo).parent_path() / "MF.BIN").string();
  std::error_code erro;
  std::filesystem::remove(imagem, erro);
  ConfereResultadoSweda(reinterpret_cast<FnUmTextoSweda>(downloadMF)(imagem.c_str()),
                        "Erro ao executar xECFDownloadMF\r\nCod.: ");
  ConfereResultadoSweda(reinterpret_cast<FnCincoTextosSweda>(reproduzir)("2", inicial.c_str(), final_.c_str(),
                                                                         arquivo.c_str(), imagem.c_str()),
                        "Erro ao executar xECF_ReproduzirMemoriaFiscalMFD.\r\nCod.: ");
}

}  // namespace

void TOrvoECFSweda::ArquivoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                                   TOrvoECFTipoDocumentoSet, devices::TOrvoECFFinalizaArqMFD) {
  const std::string arquivo = ArquivoNaPasta(NomeArquivo);
  ComBibliotecaSweda([&] {
    ReproduzirMFDSweda(xECF_DownloadMF, xECF_ReproduzirMemoriaFiscalMFD, arquivo, DataCONVECF(DataInicial),
                       DataCONVECF(DataFinal));
  });
  ConfereArquivoSweda(arquivo, "ECF_DownloadMFD");
}

void TOrvoECFSweda::ArquivoMFD_DLL(int32_t ContInicial, int32_t ContFinal, const std::string& NomeArquivo,
                                   TOrvoECFTipoDocumentoSet, devices::TOrvoECFFinalizaArqMFD,
                                   devices::TOrvoECFTipoContador TipoContador) {
  const std::string arquivo = ArquivoNaPasta(NomeArquivo);
  ComBibliotecaSweda([&] {
    int digitos = 0;
    if (TipoContador == devices::tpcCRZ)
      digitos = 4;
    else if (TipoContador == devices::tpcCOO)
      digitos = 7;
    else
      throw EOrvoECFErro("Tipo de contador desconhecido, tipos válidos: CRZ, COO");
    ReproduzirMFDSweda(xECF_DownloadMF, xECF_ReproduzirMemoriaFiscalMFD, arquivo,
                       foundation::InteiroComZeros(ContInicial, digitos), foundation::InteiroComZeros(ContFinal, digitos));
  });
  ConfereArquivoSweda(arquivo, "ECF_DownloadMFD");
}

void TOrvoECFSweda::ArquivoMF_Binario_DLL(const std::string& NomeArquivo) {
  const std::string arquivo = ArquivoNaPasta(NomeArquivo);
  ComBibliotecaSweda([&] {
    GravaLog("   xECF_DownloadMF");
    ConfereResultadoSweda(reinterpret_cast<FnUmTextoSweda>(xECF_DownloadMF)(arquivo.c_str()),
                          "Erro ao executar ECF_DownloadMF.\r\nCod.: ");
  }, true);
  ConfereArquivoSweda(arquivo, "ECF_DownloadMF");
}

}  // namespace orvo::ecf
