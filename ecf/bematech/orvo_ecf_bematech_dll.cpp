// ecf/bematech/orvo_ecf_bematech_dll.cpp — files of the fiscal and detail memories made by the
// maker's library: the driver lends it the serial port for one operation, writes its settings
// file, binds its functions, lets it open the port, calls it, checks the file it wrote, and then
// closes the library's port, releases the library and is active again when it was before.
#include <filesystem>
#include <system_error>

#include "ecf/bematech/bematech_campos.h"
#include "ecf/bematech/orvo_ecf_bematech.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_filesio.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace bm = bematech;

namespace bematech {
namespace {

constexpr const char* kNomeBiblioteca = "Bemafi32.dll";
constexpr const char* kVersaoMinima = "6.1.1.6";

using FnVersao = int (*)(char*);
using FnSemArgumentos = int (*)();
using FnEspelho = int (*)(const char*, const char*, const char*, const char*, const char*, const char*, const char*);
using FnArquivoPath = int (*)(const char*, const char*, const char*, const char*, const char*, int, const char*,
                              const char*, int);
using FnDownloadMFD = int (*)(const char*, const char*, const char*, const char*, const char*);
using FnUmTexto = int (*)(const char*);
using FnCAT52 = int (*)(const char*, const char*);
using FnSintegra = int (*)(int, const char*, const char*, const char*, const char*, const char*, const char*,
                           const char*, const char*, const char*, const char*, const char*, const char*,
                           const char*);
using FnSped = int (*)(const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                       const char*, const char*, const char*);

// The library takes its texts in Windows-1252.
std::string A(const std::string& texto) { return rtl::Utf8ToCp1252(texto); }

std::string DataBarras(TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy", d); }

bool HexadecimalDe256(const std::string& chave) {
  if (chave.size() != 256) return false;
  for (char c : chave)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace
}  // namespace bematech

struct TOrvoECFBematech::Biblioteca {
  std::string caminho;
  int referencias = 0;  // each look-up holds the library once
  bm::FnVersao VersaoDll = nullptr;
  bm::FnSemArgumentos ReloadINIFile = nullptr;
  bm::FnSemArgumentos AbrePortaSerial = nullptr;
  bm::FnSemArgumentos FechaPortaSerial = nullptr;
  bm::FnArquivoPath ArquivoMFDPath = nullptr;
  bm::FnEspelho EspelhoMFD = nullptr;
  bm::FnCAT52 GeraRegistrosCAT52MFD = nullptr;
  bm::FnDownloadMFD DownloadMFD = nullptr;
  bm::FnUmTexto DownloadMF = nullptr;
  bm::FnSintegra RelatorioSintegraMFD = nullptr;
  bm::FnSped GeraRegistrosSpedCompleto = nullptr;
};

std::string TOrvoECFBematech::Prop() {
  if (!Ativo()) return "1";
  if (fsProp.empty()) fsProp = std::to_string(bm::Inteiro(UsuarioAtual(), 1));
  return fsProp;
}

std::string TOrvoECFBematech::CaminhoBemafi32() const {
  // PathDLL is kept with a trailing backslash; on this system the folder ends in "/".
  std::string pasta = PathDLL();
  while (!pasta.empty() && pasta.back() == '\\') pasta.pop_back();
  if (pasta.empty()) return ArquivoBemafi32;
  return (std::filesystem::path(pasta) / ArquivoBemafi32).string();
}

int32_t TOrvoECFBematech::CodigoFinalidade(devices::TOrvoECFFinalizaArqMFD Finalidade) {
  switch (Finalidade) {
    case devices::finMF:
      return 0;
    case devices::finMFD:
      return 1;
    case devices::finRZ:
      return 3;
    case devices::finRFD:
      return 4;
    default:
      return 2;
  }
}

void TOrvoECFBematech::CarregaFuncoesDLL() {
  if (!fsBiblioteca) fsBiblioteca = std::make_unique<Biblioteca>();
  Biblioteca& b = *fsBiblioteca;
  b.caminho = CaminhoBemafi32();
  const auto ligar = [&](auto& ponto, const char* funcao) {
    if (ponto) return;
    void* endereco = nullptr;
    void* modulo = nullptr;
    std::string motivo;
    const bool achou = foundation::CarregarFuncaoDeDllComModulo(b.caminho, funcao, endereco, modulo, &motivo);
    if (modulo) ++b.referencias;
    if (!motivo.empty()) GravaLog("   " + motivo);
    if (!achou || !endereco)
      throw EOrvoECFErro(std::string("Erro ao carregar a função:") + funcao + " de: " + bm::kNomeBiblioteca);
    ponto = reinterpret_cast<std::remove_reference_t<decltype(ponto)>>(endereco);
  };
  ligar(b.VersaoDll, "Bematech_FI_VersaoDll");
  char versao[64] = "          ";
  if (b.VersaoDll(versao) == 1) {
    versao[sizeof(versao) - 1] = '\0';
    std::string v = rtl::Trim(rtl::Cp1252ToUtf8(versao));
    for (char& c : v)
      if (c == ',') c = '.';
    if (foundation::DiferencaDeVersao(v, bm::kVersaoMinima, '.') < 0)
      throw EOrvoECFErro(std::string("A versão de ") + bm::kNomeBiblioteca + " é: " + v +
                         "\r\nVocê deve atualizar para no mímimo: " + bm::kVersaoMinima);
  }
  ligar(b.ReloadINIFile, "Bematech_FI_ReloadINIFile");
  ligar(b.AbrePortaSerial, "Bematech_FI_AbrePortaSerial");
  ligar(b.FechaPortaSerial, "Bematech_FI_FechaPortaSerial");
  ligar(b.ArquivoMFDPath, "Bematech_FI_ArquivoMFDPath");
  ligar(b.EspelhoMFD, "Bematech_FI_EspelhoMFD");
  ligar(b.GeraRegistrosCAT52MFD, "Bematech_FI_GeraRegistrosCAT52MFD");
  ligar(b.DownloadMFD, "Bematech_FI_DownloadMFD");
  ligar(b.DownloadMF, "Bematech_FI_DownloadMF");
  ligar(b.RelatorioSintegraMFD, "Bematech_FI_RelatorioSintegraMFD");
  ligar(b.GeraRegistrosSpedCompleto, "Bematech_FI_GeraRegistrosSpedCompleto");
}

void TOrvoECFBematech::LiberaFuncoesDLL() {
  if (!fsBiblioteca) return;
  const std::string caminho = fsBiblioteca->caminho;
  const int referencias = fsBiblioteca->referencias;
  fsBiblioteca.reset();
  for (int i = 0; i < referencias; ++i) foundation::LiberarDll(caminho);
}

void TOrvoECFBematech::AjustaBemaFiINI(const std::string& Arquivo, const std::string& Porta, const std::string& Pasta) {
  GravaLog("   Verificando arquivo: " + Arquivo + ", Porta:" + Porta + ", Path:" + Pasta);
  rtl::TMemIniFile ini(Arquivo, rtl::TTextEncoding::Cp1252);
  ini.WriteString("Sistema", "Porta", Porta);
  ini.WriteString("Sistema", "ControlePorta", "1");
  if (!Pasta.empty()) ini.WriteString("Sistema", "Path", Pasta);
  const TOrvoECF* ecf = ComponenteECFDoDriver(this);
  ini.WriteInteger("Sistema", "ProtocoloUnico", ecf && ecf->Modelo() == ecfEscECF ? 1 : 0);
  ini.UpdateFile();
}

void TOrvoECFBematech::AbrePortaDLL(const std::string& Pasta) {
  const std::string porta = Device()->Porta();
  GravaLog("   Desativando OrvoECF");
  Desativar();
  bm::Pausa(300);
  std::string pastaINI = PathDLL();
  while (!pastaINI.empty() && pastaINI.back() == '\\') pastaINI.pop_back();
  if (pastaINI.empty()) pastaINI = foundation::PastaDoPrograma();
  const std::string arquivo = ArquivoBemaFiINIDaPasta(pastaINI, "BemaFI32.INI");
  if (std::filesystem::exists(arquivo)) AjustaBemaFiINI(arquivo, porta, Pasta);
  CarregaFuncoesDLL();
  fsBiblioteca->ReloadINIFile();
  GravaLog("   xBematech_FI_AbrePortaSerial");
  int resultado = fsBiblioteca->AbrePortaSerial();
  if (resultado == -4) {
    GravaLog("      Erro = -4");
    AjustaBemaFiINI(arquivo, porta, Pasta);
    fsBiblioteca->ReloadINIFile();
    GravaLog("   xBematech_FI_AbrePortaSerial");
    resultado = fsBiblioteca->AbrePortaSerial();
  }
  if (resultado != 1)
    throw EOrvoECFErro("Erro em Bematech_FI_AbrePortaSerial\r\n" + DescreveErroDLLBematech(resultado));
}

void TOrvoECFBematech::FechaPortaDLL(bool EstavaAtivo) {
  GravaLog("   xBematech_FI_FechaPortaSerial");
  if (fsBiblioteca && fsBiblioteca->FechaPortaSerial) fsBiblioteca->FechaPortaSerial();
  LiberaFuncoesDLL();
  GravaLog(std::string("   Ativar Orvo: ") + (EstavaAtivo ? "SIM" : "NAO"));
  if (EstavaAtivo) Ativar();
}

void TOrvoECFBematech::ComBiblioteca(const std::string& Pasta, const std::function<void()>& operacao) {
  TOrvoECFPortaEmprestada porta(*this, [this](bool estavaAtivo) { FechaPortaDLL(estavaAtivo); });
  AbrePortaDLL(Pasta);
  operacao();
  porta.Devolver();
}

void TOrvoECFBematech::ConfereChaves() const {
  if (!bm::HexadecimalDe256(ChaveK1) || !bm::HexadecimalDe256(ChaveK2))
    throw EOrvoECFErro(std::string("Chaves K1 e K2 de ") + bm::kNomeBiblioteca +
                       " não configuradas (256 dígitos hexadecimais cada)");
}

void TOrvoECFBematech::ConfereArquivo(const std::string& NomeArquivo, const std::string& Funcao) const {
  if (!std::filesystem::exists(NomeArquivo))
    throw EOrvoECFErro("Erro na execução de " + Funcao + ".\r\nArquivo: \"" + NomeArquivo + "\" não gerado");
}

std::string TOrvoECFBematech::DadoEmpresa(const std::string& Valor, const char* Substituto, const char* Campo) {
  if (!rtl::Trim(Valor).empty()) return bm::A(Valor);
  GravaLog(std::string("   Dados da empresa sem ") + Campo + ": enviado \"" + Substituto + "\" em seu lugar");
  return Substituto;
}

namespace bematech {
namespace {

void ApagarSeExiste(const std::string& arquivo) {
  std::error_code erro;
  std::filesystem::remove(arquivo, erro);
}

std::string PastaDe(const std::string& arquivo) {
  return std::filesystem::path(arquivo).parent_path().string();
}

void ConfereResultado(int resultado, const std::string& prefixo) {
  if (resultado != 1) throw EOrvoECFErro(prefixo + "\r\n" + DescreveErroDLLBematech(resultado));
}

}  // namespace
}  // namespace bematech

void TOrvoECFBematech::EspelhoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                                      TOrvoECFTipoDocumentoSet) {
  ConfereChaves();
  const std::string prop = Prop();
  bm::ApagarSeExiste(NomeArquivo);
  ComBiblioteca(bm::PastaDe(NomeArquivo), [&] {
    bm::ConfereResultado(fsBiblioteca->EspelhoMFD(bm::A(NomeArquivo).c_str(), bm::DataBarras(DataInicial).c_str(),
                                              bm::DataBarras(DataFinal).c_str(), "D", prop.c_str(), ChaveK1.c_str(),
                                              ChaveK2.c_str()),
                     "Erro ao executar Bematech_FI_EspelhoMFD.");
    ConfereArquivo(NomeArquivo, "Bematech_FI_EspelhoMFD");
  });
}

void TOrvoECFBematech::EspelhoMFD_DLL(int32_t COOInicial, int32_t COOFinal, const std::string& NomeArquivo,
                                      TOrvoECFTipoDocumentoSet) {
  ConfereChaves();
  const std::string prop = Prop();
  const std::string inicio = bm::Digitos(COOInicial, 6), fim = bm::Digitos(COOFinal, 6);
  bm::ApagarSeExiste(NomeArquivo);
  ComBiblioteca(bm::PastaDe(NomeArquivo), [&] {
    bm::ConfereResultado(fsBiblioteca->EspelhoMFD(bm::A(NomeArquivo).c_str(), inicio.c_str(), fim.c_str(), "C",
                                              prop.c_str(), ChaveK1.c_str(), ChaveK2.c_str()),
                     "Erro ao executar Bematech_FI_EspelhoMFD.");
    ConfereArquivo(NomeArquivo, "Bematech_FI_EspelhoMFD");
  });
}

void TOrvoECFBematech::ArquivoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                                      TOrvoECFTipoDocumentoSet, devices::TOrvoECFFinalizaArqMFD Finalidade) {
  // The taxpayer-programme files are not made by this printer's library.
  if (Finalidade == devices::finNFP || Finalidade == devices::finNFPTDM) return;
  const bool assinado = Finalidade != devices::finSintegra && Finalidade != devices::finSPED;
  if (assinado) ConfereChaves();
  const std::string prop = Prop();
  const std::string inicio = bm::DataBarras(DataInicial), fim = bm::DataBarras(DataFinal);
  bm::ApagarSeExiste(NomeArquivo);
  ComBiblioteca(bm::PastaDe(NomeArquivo), [&] {
    const std::string nome = bm::A(NomeArquivo);
    if (Finalidade == devices::finSintegra) {
      uint16_t a1 = 0, m1 = 0, d1 = 0, a2 = 0, m2 = 0, d2 = 0;
      rtl::DecodeDate(DataInicial, a1, m1, d1);
      rtl::DecodeDate(DataFinal, a2, m2, d2);
      if (a1 != a2 || m1 != m2) throw EOrvoECFErro("Permitido somente o período de um mês.");
      const TOrvoECFBematechEmpresa& e = Empresa;
      const std::string razao = DadoEmpresa(e.RazaoSocial, "RAZAOSOCIAL", "RazaoSocial"),
                        endereco = DadoEmpresa(e.Endereco, "ENDERECO", "Endereco"),
                        numero = DadoEmpresa(e.Numero, "12345", "Numero"),
                        complemento = DadoEmpresa(e.Complemento, "COMP", "Complemento"),
                        bairro = DadoEmpresa(e.Bairro, "BAIRRO", "Bairro"),
                        cidade = DadoEmpresa(e.Cidade, "CIDADE", "Cidade"),
                        cep = DadoEmpresa(e.CEP, "12345678", "CEP"),
                        telefone = DadoEmpresa(e.Telefone, "12345678", "Telefone"),
                        fax = DadoEmpresa(e.Fax, "12345678", "Fax"),
                        contato = DadoEmpresa(e.Contato, "CONTATO", "Contato");
      bm::ConfereResultado(fsBiblioteca->RelatorioSintegraMFD(
                           63, nome.c_str(), rtl::FormatDateTime("mm", DataInicial).c_str(),
                           rtl::FormatDateTime("yyyy", DataInicial).c_str(), razao.c_str(), endereco.c_str(),
                           numero.c_str(), complemento.c_str(), bairro.c_str(), cidade.c_str(), cep.c_str(),
                           telefone.c_str(), fax.c_str(), contato.c_str()),
                       "Erro ao executar xBematech_FI_RelatorioSintegraMFD.");
      ConfereArquivo(NomeArquivo, "xBematech_FI_RelatorioSintegraMFD");
    } else if (Finalidade == devices::finSPED) {
      const std::string razao = DadoEmpresa(Empresa.RazaoSocial, "TESTE", "RazaoSocial"),
                        municipio = DadoEmpresa(Empresa.CodigoMunicipio, "1234567", "CodigoMunicipio");
      bm::ConfereResultado(fsBiblioteca->GeraRegistrosSpedCompleto(nome.c_str(), inicio.c_str(), fim.c_str(), "T",
                                                               "5102", " ", "00,00", "00,00", razao.c_str(),
                                                               municipio.c_str()),
                       "Erro ao executar xBematech_FI_GeraRegistrosSpedCompleto.");
      ConfereArquivo(NomeArquivo, "xBematech_FI_GeraRegistrosSpedCompleto");
    } else {
      bm::ConfereResultado(fsBiblioteca->ArquivoMFDPath(nome.c_str(), inicio.c_str(), fim.c_str(), "D", prop.c_str(),
                                                    CodigoFinalidade(Finalidade), ChaveK1.c_str(), ChaveK2.c_str(), 1),
                       "Erro ao executar xBematech_FI_ArquivoMFDPath.");
      ConfereArquivo(NomeArquivo, "xBematech_FI_ArquivoMFDPath");
    }
  });
}

void TOrvoECFBematech::ArquivoMFD_DLL(int32_t ContInicial, int32_t ContFinal, const std::string& NomeArquivo,
                                      TOrvoECFTipoDocumentoSet, devices::TOrvoECFFinalizaArqMFD Finalidade,
                                      devices::TOrvoECFTipoContador TipoContador) {
  ConfereChaves();
  const std::string prop = Prop();
  const bool crz = TipoContador == devices::tpcCRZ;
  const std::string inicio = bm::Digitos(ContInicial, crz ? 4 : 6), fim = bm::Digitos(ContFinal, crz ? 4 : 6);
  bm::ApagarSeExiste(NomeArquivo);
  ComBiblioteca(bm::PastaDe(NomeArquivo), [&] {
    bm::ConfereResultado(fsBiblioteca->ArquivoMFDPath(bm::A(NomeArquivo).c_str(), inicio.c_str(), fim.c_str(),
                                                  crz ? "Z" : "C", prop.c_str(), CodigoFinalidade(Finalidade),
                                                  ChaveK1.c_str(), ChaveK2.c_str(), 1),
                     "Erro ao executar xBematech_FI_ArquivoMFDPath.");
    ConfereArquivo(NomeArquivo, "xBematech_FI_ArquivoMFDPath");
  });
}

void TOrvoECFBematech::ArquivoMFD_Binario_DLL(devices::TOrvoECFTipoDownloadMFD Tipo, const std::string& NomeArquivo,
                                              const std::string& StrInicial, const std::string& StrFinal) {
  const std::string prop = Prop();
  const char* tipo = Tipo == devices::tdmfdData ? "1" : Tipo == devices::tdmfdCOO ? "2" : "0";
  bm::ApagarSeExiste(NomeArquivo);
  ComBiblioteca(bm::PastaDe(NomeArquivo), [&] {
    GravaLog("   xBematech_FI_DownloadMFD");
    bm::ConfereResultado(fsBiblioteca->DownloadMFD(bm::A(NomeArquivo).c_str(), tipo, bm::A(StrInicial).c_str(),
                                               bm::A(StrFinal).c_str(), prop.c_str()),
                     "Erro ao executar xBematech_FI_ArquivoMFD.");
  });
}

void TOrvoECFBematech::ArquivoMF_Binario_DLL(const std::string& NomeArquivo) {
  bm::ApagarSeExiste(NomeArquivo);
  ComBiblioteca(bm::PastaDe(NomeArquivo), [&] {
    GravaLog("   xBematech_FI_DownloadMF");
    bm::ConfereResultado(fsBiblioteca->DownloadMF(bm::A(NomeArquivo).c_str()), "Erro ao executar xBematech_FI_ArquivoMF.");
  });
}

void TOrvoECFBematech::PafMF_GerarCAT52(TDateTime DataInicial, TDateTime DataFinal, const std::string& DirArquivos,
                                        const std::string&) {
  const std::string pasta = (std::filesystem::path(DirArquivos) / "").string();
  const std::string download = bm::A(pasta + "download.mfd");
  const std::string prop = Prop();
  ComBiblioteca(pasta, [&] {
    bm::ConfereResultado(fsBiblioteca->DownloadMFD(download.c_str(), "1", bm::DataBarras(DataInicial).c_str(),
                                               bm::DataBarras(DataFinal).c_str(), prop.c_str()),
                     "Erro ao executar xBematech_FI_DownloadMFD.");
    for (TDateTime dia = std::floor(DataInicial); dia <= std::floor(DataFinal) + 1e-9; dia += 1) {
      const std::string data = bm::DataBarras(dia);
      const int resultado = fsBiblioteca->GeraRegistrosCAT52MFD(download.c_str(), data.c_str());
      if (resultado != 1)
        throw EOrvoECFErro("Erro ao executar xBematech_FI_GeraRegistrosCAT52MFD.\r\n" +
                           DescreveErroDLLBematech(resultado) + "\r\nPara a data de: \"" + data + "\"");
    }
  });
}

// ---- Registration ----

void RegistrarDriverBematech() {
  RegistroModelosECF().RegistrarSeAusente(NomeModeloECF(ecfBematech), [](TOrvoECF& ecf) {
    return std::unique_ptr<TOrvoECFClass>(std::make_unique<TOrvoECFBematech>(&ecf));
  });
}

}  // namespace orvo::ecf
