// ecf/paf/aac.cpp — the auxiliary ciphered file: its INI text with the "CRC:" line, ciphering
// through the application's events or the keyed scramble, the authorised printers' grand totals.
#include "ecf/paf/aac.h"

#include <cerrno>

#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

constexpr const char* kBooleanosPAF[] = {
    "RealizaPreVenda", "RealizaDAVECF", "RealizaDAVNaoFiscal", "RealizaDAVOS", "DAVConfAnexoII",
    "RealizaLancamentoMesa", "IndiceTecnicoProd", "BarSimilarECFRestaurante", "BarSimilarECFComum",
    "BarSimilarBalanca", "UsaImpressoraNaoFiscal", "DAVDiscrFormula", "ImpedeVendaVlrZero", "AcumulaVolumeDiario",
    "ArmazenaEncerranteIniFinal", "EmiteContrEncerrAposREDZLEIX", "IntegradoComBombas", "CriaAbastDivergEncerrante",
    "CadastroPlacaBomba", "TransportePassageiro", "TotalizaValoresLista", "TransfPreVenda", "TransfDAV",
    "RecompoeGT", "RecompoeNumSerie", "EmitePED", "CupomMania", "MinasLegal", "NotaLegalDF", "ParaibaLegal",
    "TrocoEmCartao"};

// The PAF's flags in the order of kBooleanosPAF.
bool* BooleanosPAF(TOrvoECFInfoPaf& p, size_t i) {
  bool* campos[] = {&p.RealizaPreVenda,
                    &p.RealizaDAVECF,
                    &p.RealizaDAVNaoFiscal,
                    &p.RealizaDAVOS,
                    &p.DAVConfAnexoII,
                    &p.RealizaLancamentoMesa,
                    &p.IndiceTecnicoProd,
                    &p.BarSimilarECFRestaurante,
                    &p.BarSimilarECFComum,
                    &p.BarSimilarBalanca,
                    &p.UsaImpressoraNaoFiscal,
                    &p.DAVDiscrFormula,
                    &p.ImpedeVendaVlrZero,
                    &p.AcumulaVolumeDiario,
                    &p.ArmazenaEncerranteIniFinal,
                    &p.EmiteContrEncerrAposREDZLEIX,
                    &p.IntegradoComBombas,
                    &p.CriaAbastDivergEncerrante,
                    &p.CadastroPlacaBomba,
                    &p.TransportePassageiro,
                    &p.TotalizaValoresLista,
                    &p.TransfPreVenda,
                    &p.TransfDAV,
                    &p.RecompoeGT,
                    &p.RecompoeNumSerie,
                    &p.EmitePED,
                    &p.CupomMania,
                    &p.MinasLegal,
                    &p.NotaLegalDF,
                    &p.ParaibaLegal,
                    &p.TrocoEmCartao};
  static_assert(std::size(campos) == std::size(kBooleanosPAF));
  return campos[i];
}

std::string Indice4(int i) {
  std::string s = std::to_string(i);
  return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}

// The version of the file on disk: its last write with its nanoseconds, its inode and its size;
// false when it cannot be read. Writes within one tick of the file system's clock share their
// time, so a file another program replaced (a new inode) or rewrote to another size is told apart
// by those.
bool UltimaEscrita(const std::string& arquivo, TVersaoArquivoAAC& versao) {
  struct stat st {};
  if (::stat(arquivo.c_str(), &st) != 0) return false;
  versao.Escrita = st.st_mtim;
  versao.Inode = st.st_ino;
  versao.Tamanho = st.st_size;
  return true;
}

rtl::TDateTime DataHoraDe(const struct timespec& t) {
  return rtl::UnixToDateTime(static_cast<int64_t>(t.tv_sec), false) +
         static_cast<double>(t.tv_nsec) / (86400.0 * 1e9);
}

bool MesmaVersao(const TVersaoArquivoAAC& a, const TVersaoArquivoAAC& b) {
  return a.Escrita.tv_sec == b.Escrita.tv_sec && a.Escrita.tv_nsec == b.Escrita.tv_nsec && a.Inode == b.Inode &&
         a.Tamanho == b.Tamanho;
}

std::string TrocarExtensao(const std::string& arquivo, const std::string& extensao) {
  const size_t barra = arquivo.find_last_of('/');
  const size_t ponto = arquivo.find_last_of('.');
  if (ponto == std::string::npos || (barra != std::string::npos && ponto < barra)) return arquivo + extensao;
  return arquivo.substr(0, ponto) + extensao;
}

}  // namespace

TOrvoAAC::TOrvoAAC(foundation::TOrvoComponent* AOwner) : foundation::TOrvoComponent(AOwner) {}

TOrvoAAC::~TOrvoAAC() { AvisarRemocao(); }

std::string TOrvoAAC::Chave() const {
  std::string chave;
  if (OnGetChave) OnGetChave(chave);
  if (chave.empty())
    throw EOrvoAAC_SemChave("Chave não informada ou Evento OrvoAAC.OnGetChave não programado");
  return chave;
}

std::string TOrvoAAC::NomeCompleto() const {
  std::string nome = NomeArquivoAux;
  for (char& c : nome)
    if (c == '\\') c = '/';
  if (!nome.empty() && nome.find('/') == std::string::npos) nome = foundation::PastaDoPrograma() + nome;
  return nome;
}

void TOrvoAAC::GravaLog(const std::string& Mensagem) const {
  if (ArqLOG.empty()) return;
  try {
    const std::string linha = rtl::FormatDateTime("dd/mm hh:nn:ss:zzz", rtl::Now()) + " - " + Mensagem + "\r\n";
    rtl::AppendFileBytes(ArqLOG, foundation::TextoParaAnsi(linha));
  } catch (...) {
    // The log never fails the operation it describes.
  }
}

void TOrvoAAC::AbrirArquivo() {
  GravaLog("AbrirArquivo");
  bool continua = true;
  if (OnAntesAbrirArquivo) OnAntesAbrirArquivo(continua);
  if (!continua) {
    GravaLog("AbrirArquivo abortado");
    return;
  }
  if (NomeArquivoAux.empty())
    throw EOrvoAAC_SemNomeArquivo("Nome do Arquivo não Informado em: OrvoAAC.NomeArquivoAux");
  const std::string arquivo = NomeCompleto();
  TVersaoArquivoAAC quando;
  if (!UltimaEscrita(arquivo, quando))
    throw EOrvoAAC_ArqNaoEncontrado("Arquivo Auxiliar Criptografado\r\n\"" + arquivo + "\"\r\nnão encontrado");
  FMTime = quando;
  FDtHrArquivo = DataHoraDe(quando.Escrita);

  const std::string cifrado = rtl::LoadFileBytes(arquivo);
  std::string claro;
  if (OnDeCrypt) {
    OnDeCrypt(cifrado, claro);
    if (claro.empty()) throw EOrvoAAC_SemResposta("Evento OrvoACC.OnDeCrypt não informou a resposta");
  } else {
    claro = foundation::EmbaralharComChave(cifrado, Chave());
  }
  claro = std::string(rtl::TrimView(claro));

  // The component always writes the "CRC:" line: a text without it is not one of its files.
  const size_t posCRC = claro.rfind("CRC:");
  bool invalido = posCRC == std::string::npos;
  if (!invalido) {
    int32_t crcLido = -999;
    if (!rtl::TryStrToInt(rtl::Trim(claro.substr(posCRC + 4, 20)), crcLido)) crcLido = -999;
    const uint16_t crc = foundation::CalcularCrc16(std::string_view(claro).substr(0, posCRC));
    invalido = (static_cast<uint32_t>(crcLido) & 0xFFFFu) != crc;
  }

  rtl::TMemIniFile ini;
  ini.SetText(foundation::AnsiParaTexto(claro));
  if (GravarDadosSH) {
    if (ini.SectionExists("SH")) {
      TOrvoECFEmpresa& e = IdentPAF.Empresa;
      e.SetCNPJ(ini.ReadString("SH", "CNPJ", ""));
      e.RazaoSocial = ini.ReadString("SH", "Nome", "");
      e.Cep = ini.ReadString("SH", "Cep", "");
      e.Cidade = ini.ReadString("SH", "Cidade", "");
      e.Contato = ini.ReadString("SH", "Contato", "");
      e.Email = ini.ReadString("SH", "Email", "");
      e.Endereco = ini.ReadString("SH", "Endereco", "");
      e.SetIE(ini.ReadString("SH", "IE", ""));
      e.SetIM(ini.ReadString("SH", "IM", ""));
      e.Telefone = ini.ReadString("SH", "Telefone", "");
      e.Uf = ini.ReadString("SH", "Uf", "");
    } else {
      invalido = true;
    }
  }
  if (!invalido && GravarDadosPAF) {
    if (ini.SectionExists("PAF")) {
      TOrvoECFInfoPaf& p = IdentPAF.Paf;
      p.Nome = ini.ReadString("PAF", "Nome", "");
      p.SetVersao(ini.ReadString("PAF", "Versao", ""));
      p.Linguagem = ini.ReadString("PAF", "Linguagem", "");
      p.BancoDados = ini.ReadString("PAF", "BancoDados", "");
      p.SistemaOperacional = ini.ReadString("PAF", "SistemaOperacional", "");
      IdentPAF.NumeroLaudo = ini.ReadString("PAF", "NumeroLaudo", "");
      rtl::TDateTime data = 0;
      if (!rtl::TryStrToDate(ini.ReadString("PAF", "EmissaoLaudo", ""), data)) data = 0;
      IdentPAF.DataLaudo = data;
      IdentPAF.NumeroCredencimento = ini.ReadString("PAF", "NumeroCredencimento", "");
      IdentPAF.VersaoER = ini.ReadString("PAF", "VersaoER", "");
      p.PrincipalExe.SetNome(ini.ReadString("PAF", "NomeExe", ""));
      p.PrincipalExe.SetMD5(ini.ReadString("PAF", "MD5Exe", ""));
      p.TipoFuncionamento = static_cast<TOrvoPAFTipoFuncionamento>(ini.ReadInteger("PAF", "TipoFuncionamento", 0));
      p.TipoDesenvolvimento =
          static_cast<TOrvoPAFTipoDesenvolvimento>(ini.ReadInteger("PAF", "TipoDesenvolvimento", 0));
      p.IntegracaoPAFECF = static_cast<TOrvoPAFTipoIntegracao>(ini.ReadInteger("PAF", "IntegracaoPAFECF", 0));
      p.PerfilRequisitos = ini.ReadString("PAF", "PerfilRequisitos", "");
      p.UFContribuinte = ini.ReadString("PAF", "UFContribuinte", "");
    } else {
      invalido = true;
    }
  }
  if (!invalido && GravarConfigApp) {
    if (ini.SectionExists("PAF")) {
      for (size_t i = 0; i < std::size(kBooleanosPAF); ++i)
        *BooleanosPAF(IdentPAF.Paf, i) = ini.ReadBool("PAF", kBooleanosPAF[i], false);
    } else {
      invalido = true;
    }
  }
  if (invalido) {
    FDtHrArquivo = 0;
    throw EOrvoAAC_ArquivoInvalido("Arquivo: " + NomeArquivoAux + " inválido");
  }

  IdentPAF.ArquivoListaAutenticados.SetMD5(ini.ReadString("PAF", "MD5", ""));
  IdentPAF.ECFsAutorizados.Clear();
  for (int i = 0;; ++i) {
    const std::string linha = ini.ReadString("ECFs", "ECF_" + Indice4(i), "*FIM*");
    if (linha == "*FIM*") break;
    // A cut or edited register must not start the printer's counters again at 0.
    try {
      IdentPAF.ECFsAutorizados.New()->SetLinhaDados(linha);
    } catch (const EOrvoECFRegistroInvalido& e) {
      IdentPAF.ECFsAutorizados.Clear();
      FDtHrArquivo = 0;
      throw EOrvoAAC_ArquivoInvalido("Arquivo: " + NomeArquivoAux + " inválido: [ECFs] ECF_" + Indice4(i) + ": " +
                                     e.what());
    }
  }
  Params.Clear();
  for (int i = 0;; ++i) {
    const std::string linha = ini.ReadString("Params", "L_" + Indice4(i), "*FIM*");
    if (linha == "*FIM*") break;
    Params.Add(linha);
  }
  if (OnDepoisAbrirArquivo) OnDepoisAbrirArquivo();
}

std::string TOrvoAAC::MontarTexto() const {
  rtl::TMemIniFile ini;
  const TOrvoECFEmpresa& e = IdentPAF.Empresa;
  const TOrvoECFInfoPaf& p = IdentPAF.Paf;
  if (GravarDadosSH) {
    ini.WriteString("SH", "CNPJ", e.CNPJ());
    ini.WriteString("SH", "Nome", e.RazaoSocial);
    ini.WriteString("SH", "Cep", e.Cep);
    ini.WriteString("SH", "Cidade", e.Cidade);
    ini.WriteString("SH", "Contato", e.Contato);
    ini.WriteString("SH", "Email", e.Email);
    ini.WriteString("SH", "Endereco", e.Endereco);
    ini.WriteString("SH", "IE", e.IE());
    ini.WriteString("SH", "IM", e.IM());
    ini.WriteString("SH", "Telefone", e.Telefone);
    ini.WriteString("SH", "Uf", e.Uf);
  }
  if (GravarDadosPAF) {
    ini.WriteString("PAF", "Nome", p.Nome);
    ini.WriteString("PAF", "Versao", p.Versao());
    ini.WriteString("PAF", "Linguagem", p.Linguagem);
    ini.WriteString("PAF", "BancoDados", p.BancoDados);
    ini.WriteString("PAF", "SistemaOperacional", p.SistemaOperacional);
    ini.WriteString("PAF", "NumeroLaudo", IdentPAF.NumeroLaudo);
    ini.WriteString("PAF", "EmissaoLaudo", rtl::DateToStr(IdentPAF.DataLaudo));
    ini.WriteString("PAF", "NumeroCredencimento", IdentPAF.NumeroCredencimento);
    ini.WriteString("PAF", "VersaoER", IdentPAF.VersaoER);
    ini.WriteString("PAF", "NomeExe", p.PrincipalExe.Nome());
    ini.WriteString("PAF", "MD5Exe", p.PrincipalExe.MD5());
    ini.WriteInteger("PAF", "TipoFuncionamento", p.TipoFuncionamento);
    ini.WriteInteger("PAF", "TipoDesenvolvimento", p.TipoDesenvolvimento);
    ini.WriteInteger("PAF", "IntegracaoPAFECF", p.IntegracaoPAFECF);
    ini.WriteString("PAF", "PerfilRequisitos", p.PerfilRequisitos);
    ini.WriteString("PAF", "UFContribuinte", p.UFContribuinte);
  }
  if (GravarConfigApp) {
    TOrvoECFInfoPaf copia = p;
    for (size_t i = 0; i < std::size(kBooleanosPAF); ++i)
      ini.WriteBool("PAF", kBooleanosPAF[i], *BooleanosPAF(copia, i));
  }
  ini.WriteString("PAF", "MD5", IdentPAF.ArquivoListaAutenticados.MD5());
  for (int i = 0; i < IdentPAF.ECFsAutorizados.Count(); ++i)
    ini.WriteString("ECFs", "ECF_" + Indice4(i), IdentPAF.ECFsAutorizados[i]->LinhaDados());
  for (int i = 0; i < Params.Count(); ++i) ini.WriteString("Params", "L_" + Indice4(i), Params[i]);
  if (GravarDadosPAF && GravarDadosSH) {
    const std::string chk = foundation::TextoParaAnsi(e.RazaoSocial + e.CNPJ() + e.IE() + e.IM() + p.Nome +
                                                      p.Versao() + p.PrincipalExe.MD5());
    ini.WriteInteger("CHK", "CRC16", foundation::CalcularCrc16(chk));
  }
  rtl::TStringList linhas;
  ini.GetStrings(linhas);
  std::string texto;
  for (int i = 0; i < linhas.Count(); ++i) texto += linhas[i] + "\r\n";
  texto = foundation::TextoParaAnsi(texto);
  return texto + "CRC:" + std::to_string(foundation::CalcularCrc16(texto));
}

void TOrvoAAC::SalvarArquivo() {
  GravaLog("GravarArqRegistro");
  bool continua = true;
  if (OnAntesGravarArquivo) OnAntesGravarArquivo(continua);
  if (!continua) {
    GravaLog("GravarArqRegistro abortado");
    return;
  }
  if (NomeArquivoAux.empty())
    throw EOrvoAAC_SemNomeArquivo("Nome do Arquivo não Informado em: OrvoAAC.NomeArquivoAux");
  if (GravarDadosSH && (IdentPAF.Empresa.RazaoSocial.empty() || IdentPAF.Empresa.CNPJ().empty()))
    throw EOrvoAAC_ArquivoInvalido("SH_RazaoSocial e/ou SH_CNPJ não informados");
  if (GravarDadosPAF && (IdentPAF.Paf.Nome.empty() || IdentPAF.Paf.Versao().empty()))
    throw EOrvoAAC_ArquivoInvalido("PAF_Nome e/ou PAF_Versao não informados");

  const std::string claro = MontarTexto();
  std::string cifrado;
  if (OnCrypt) {
    OnCrypt(claro, cifrado);
    if (cifrado.empty()) throw EOrvoAAC_SemResposta("Evento OrvoACC.OnCrypt não informou a resposta");
  } else {
    cifrado = foundation::EmbaralharComChave(claro, Chave());
  }

  // The previous version is copied, never moved away first: a crash while writing leaves the
  // file as it was, and the new content takes the name only once it reached the disk.
  const std::string arquivo = NomeCompleto();
  TVersaoArquivoAAC antes;
  if (CriarBAK && UltimaEscrita(arquivo, antes))
    rtl::SaveFileBytesAtomically(TrocarExtensao(arquivo, ".bak"), rtl::LoadFileBytes(arquivo));
  rtl::SaveFileBytesAtomically(arquivo, cifrado);

  TVersaoArquivoAAC quando;
  if (UltimaEscrita(arquivo, quando)) {
    FMTime = quando;
    FDtHrArquivo = DataHoraDe(quando.Escrita);
  }
  if (OnDepoisGravarArquivo) OnDepoisGravarArquivo();
}

void TOrvoAAC::VerificaReCarregarArquivo() {
  TVersaoArquivoAAC agora;
  if (ArquivoInvalido() || !UltimaEscrita(NomeCompleto(), agora) || !MesmaVersao(agora, FMTime)) AbrirArquivo();
}

TOrvoAACECF* TOrvoAAC::AchaECF(const std::string& NumSerie) {
  GravaLog("AchaECF( " + NumSerie + " )");
  VerificaReCarregarArquivo();
  const std::string procurado = rtl::Trim(NumSerie);
  for (TOrvoAACECF* ecf : IdentPAF.ECFsAutorizados)
    if (rtl::Trim(ecf->NumeroSerie) == procurado) {
      GravaLog("  Ok");
      return ecf;
    }
  GravaLog("  Falha");
  return nullptr;
}

int TOrvoAAC::AchaIndiceECF(const std::string& NumeroSerie) {
  VerificaReCarregarArquivo();
  for (int i = 0; i < IdentPAF.ECFsAutorizados.Count(); ++i)
    if (IdentPAF.ECFsAutorizados[i]->NumeroSerie == NumeroSerie) return i;
  return -1;
}

int TOrvoAAC::VerificarGTECF(const std::string& NumeroSerie, double& ValorGT) {
  GravaLog("VerificarGTECF( " + NumeroSerie + ", " + rtl::FloatToStr(ValorGT) + " )");
  int resultado = 0;
  if (TOrvoAACECF* ecf = AchaECF(NumeroSerie)) {
    const double guardado = ecf->ValorGT();
    if (ArredondarCentavos(guardado) != ArredondarCentavos(ValorGT)) {
      ValorGT = guardado;
      resultado = -2;
      if (IdentPAF.Paf.RecompoeGT && VerificarRecomporValorGT) {
        GravaLog("  OnVerificarRecomporValorGT");
        double novo = guardado;
        VerificarRecomporValorGT(NumeroSerie, novo);
        if (ArredondarCentavos(novo) != ArredondarCentavos(guardado)) {
          GravaLog("    Recompondo");
          AtualizarValorGT(NumeroSerie, novo);
          resultado = 0;
        }
      }
    }
  } else {
    resultado = -1;
    if (IdentPAF.Paf.RecompoeNumSerie && VerificarRecomporNumSerie) {
      GravaLog("  OnVerificarRecomporNumSerie");
      int32_t cro = 0, cni = 0;
      VerificarRecomporNumSerie(NumeroSerie, ValorGT, cro, cni);
      if (cro > 0) {
        GravaLog("    Recompondo");
        TOrvoAACECF* novo = IdentPAF.ECFsAutorizados.New();
        novo->NumeroSerie = NumeroSerie;
        novo->CRO = cro;
        novo->CNI = cni;
        novo->SetValorGT(ValorGT);
        novo->DtHrAtualizado = rtl::Now();
        SalvarArquivo();
        resultado = 0;
      }
    }
  }
  return resultado;
}

void TOrvoAAC::AtualizarValorGT(const std::string& NumeroSerie, double ValorGT) {
  const std::string texto = "AtualizarGTECF - NumSerie: " + NumeroSerie;
  TOrvoAACECF* ecf = AchaECF(NumeroSerie);
  if (!ecf) {
    GravaLog(texto + " - nao encontrado");
    throw EOrvoAAC_NumSerieNaoEncontrado("Erro ao atualivar Valor do G.T.\r\n ECF: " + NumeroSerie +
                                         " não encontrado");
  }
  if (ArredondarCentavos(ecf->ValorGT()) == ArredondarCentavos(ValorGT)) return;
  GravaLog(texto + " - De:" + rtl::FormatFloat("###,###,##0.00", ecf->ValorGT()) +
           " Para:" + rtl::FormatFloat("###,###,##0.00", ValorGT));
  ecf->SetValorGT(ValorGT);
  ecf->DtHrAtualizado = rtl::Now();
  if (!GravarTodosECFs && IdentPAF.ECFsAutorizados.Count() > 1) {
    auto* copia = new TOrvoAACECF(*ecf);
    IdentPAF.ECFsAutorizados.Clear();
    IdentPAF.ECFsAutorizados.Add(copia);
  }
  SalvarArquivo();
}

void TOrvoAAC::AtualizarMD5(const std::string& AMD5) {
  GravaLog("AtualizarMD5 - De: " + IdentPAF.ArquivoListaAutenticados.MD5() + " Para: " + AMD5);
  VerificaReCarregarArquivo();
  TOrvoECFArquivo novo;
  novo.SetMD5(AMD5);
  if (novo.MD5() == IdentPAF.ArquivoListaAutenticados.MD5()) return;
  IdentPAF.ArquivoListaAutenticados.SetMD5(AMD5);
  TOrvoECFArquivo& exe = IdentPAF.Paf.PrincipalExe;
  if (!exe.Nome().empty())
    for (TOrvoECFArquivo* a : IdentPAF.OutrosArquivos)
      if (rtl::SameText(a->Nome(), exe.Nome())) {
        exe.SetMD5(a->MD5());
        break;
      }
  SalvarArquivo();
}

}  // namespace orvo::ecf
