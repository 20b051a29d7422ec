#include "tef/tef_clidtef.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"
#include "tef/orvo_tefd.h"
#include "tef/tef_txt.h"

namespace orvo::tef {

namespace {

namespace fs = std::filesystem;
using O = TOrvoTEFDOperacaoMensagem;

// The library's entry points, in binding order.
enum Ponto : size_t {
  pIdentificacao, pResgatePremio, pRecargaCelular, pCheque, pCredito, pConfirmaCredito, pDebito, pConfirmaDebito,
  pVoucher, pQRCode, pConfirmaVoucher, pFrota, pConfirmaFrota, pCancelamento, pPreAutorizacao, pConsultaParcelas,
  pResumoVendas, pReimpressao, pConfirmaCartao, pFinalizaTransacao, pObtemLog, pInicializaDPOS, pFinalizaDPOS,
  pEspecial, pCancelamentoCompleta, kPontosDTEF
};
constexpr const char* kNomes[kPontosDTEF] = {
    "IdentificacaoAutomacaoComercial", "TransacaoResgatePremio", "TransacaoRecargaCelular", "TransacaoCheque",
    "TransacaoCartaoCredito", "ConfirmaCartaoCredito", "TransacaoCartaoDebito", "ConfirmaCartaoDebito",
    "TransacaoCartaoVoucher", "TransacaoQRCode", "ConfirmaCartaoVoucher", "TransacaoCartaoFrota",
    "ConfirmaCartaoFrota", "TransacaoCancelamentoPagamento", "TransacaoPreAutorizacaoCartaoCredito",
    "TransacaoConsultaParcelas", "TransacaoResumoVendas", "TransacaoReimpressaoCupom", "ConfirmaCartao",
    "FinalizaTransacao", "ObtemLogUltimaTransacao", "InicializaDPOS", "FinalizaDPOS", "TransacaoEspecial",
    "TransacaoCancelamentoPagamentoCompleta"};

using FnSem = int32_t (*)();
using FnTexto = int32_t (*)(const char*);
using FnTres = int32_t (*)(const char*, const char*, const char*);
using FnPagamento = int32_t (*)(const char*, const char*, char*);
using FnQRCode = int32_t (*)(const char*, const char*, char*, const char*);
using FnCheque = int32_t (*)(const char*, const char*, char*, const char*, const char*, const char*, const char*);
using FnBuffer = int32_t (*)(char*);
using FnCancelamentoCompleto = int32_t (*)(char*, char*, char*, const char*, const char*);
using FnResgate = int32_t (*)(const char*, char*);
using FnRecarga = int32_t (*)(const char*, const char*, char*);
using FnEspecial = int32_t (*)(int32_t, char*);

constexpr size_t kTamanhoLog = 258;
constexpr size_t kMargemDTEF = 16;

// A control number names a receipt file: only letters and digits are taken from the library.
void ExigirControleValido(const std::string& AControle) {
  if (AControle.empty() ||
      !std::all_of(AControle.begin(), AControle.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
    throw EOrvoTEFDErro("Número de controle inválido: " + AControle);
}

std::string TextoAteZeroDTEF(const char* p, size_t n) { return std::string(p, std::find(p, p + n, '\0')); }

bool SoDigitosDTEF(std::string_view t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits read as a number and written back in plain decimal ("000000001000" → "1000"); empty
// when not a number.
std::string NumeroSimples(std::string_view texto) {
  const std::string t = rtl::Trim(texto);
  if (!SoDigitosDTEF(t)) return "";
  const size_t p = t.find_first_not_of('0');
  return p == std::string::npos ? "0" : t.substr(p);
}

}  // namespace

std::string TrechoDTEF(std::string_view ATexto, size_t AInicio, size_t ATamanho) {
  if (AInicio < 1 || AInicio > ATexto.size()) return "";
  return std::string(ATexto.substr(AInicio - 1, ATamanho));
}

std::string ValorDTEF(double AValor) {
  std::string v;
  for (char c : FormatarValorTEF(AValor))
    if (c != ',' && c != '.') v += c;
  return foundation::CompletarAEsquerda(v, 12, U'0');
}

void MontarRespostaDTEF(TOrvoTEFArquivo& AConteudo, const rtl::TStringList& AComprovante,
                        const std::string& AControle, std::string_view L, std::string_view E) {
  auto corte = [](std::string_view t, size_t i, size_t n) { return rtl::Cp1252ToUtf8(TrechoDTEF(t, i, n)); };
  auto grava = [&](int id, const std::string& v) { AConteudo.GravaInformacao(id, 0, foundation::EscaparBytes(v)); };

  // The first copy runs up to and including the first line naming the D-TEF NSU.
  std::string via1, via2;
  bool segunda = false;
  for (const std::string& l : AComprovante) {
    (segunda ? via2 : via1) += l + "\r\n";
    if (!segunda && l.find("NSU D-TEF") != std::string::npos) segunda = true;
  }

  struct Tipo {
    const char* sigla;
    const char* codigo;
    const char* descricao;
  };
  static constexpr Tipo kTipos[] = {{"CHQ", "00", "Cheque"},          {"CDB", "01", "Cartão de Débito"},
                                    {"CCR", "02", "Cartão de Crédito"}, {"CCV", "03", "Cartão tipo Voucher"},
                                    {"CEL", "04", "Recarga Celular"},   {"QRC", "05", "QR Code"},
                                    {"CCD", "06", "Crediário"},         {"CPR", "07", "Private Label"}};
  std::string codigo = "99", descricao = "Outros Cartões";
  const std::string sigla = TrechoDTEF(L, 11, 3);
  for (const Tipo& t : kTipos)
    if (sigla == t.sigla) codigo = t.codigo, descricao = t.descricao;
  const std::string fin = TrechoDTEF(L, 112, 2);
  const std::string financiamento = fin == "AV" ? "00" : fin == "PD" ? "01" : fin == "PS" ? "02" : fin == "PC" ? "03" : "";

  grava(134, AControle);
  grava(100, codigo + financiamento);
  grava(101, descricao);
  grava(102, "T.E.F.");
  grava(105, corte(L, 18, 4) + corte(L, 16, 2) + corte(L, 14, 2) + corte(L, 22, 6));
  grava(121, via1);
  grava(122, via2);
  if (codigo == "04") {
    const std::pair<size_t, size_t> partes[] = {{14, 8}, {22, 6}, {47, 12}, {62, 12}, {74, 5}, {81, 40}};
    int id = 123;
    for (const auto& [i, n] : partes) grava(id++, rtl::Trim(corte(L, i, n)));
  }
  if (codigo == "01") grava(130, NumeroSimples(TrechoDTEF(L, 215, 12)));
  if (codigo == "06") grava(131, corte(L, 50, 2));
  else if (codigo == "01" || codigo == "02" || codigo == "03") grava(131, corte(L, 60, 2));
  grava(132, corte(E, 75, 4));
  grava(133, codigo == "05" ? corte(L, 147, 6) : corte(L, 167, 6));
  const std::string desconto = NumeroSimples(TrechoDTEF(E, 51, 12));
  if (!desconto.empty() && desconto != "0") grava(135, desconto);
  grava(140, corte(E, 120, 14));
}

// ---- Reply record ---------------------------------------------------------------------------------

void TOrvoTEFDRespCliDTEF::GravaInformacao(int32_t Identificacao, const std::string& Informacao) {
  FConteudo.GravaInformacao(Identificacao, 0, foundation::EscaparBytes(Informacao));
}

namespace {
// A decimal written with its separator ("10,50"); blank is 0, any other text that is no number
// fails naming the field.
double DecimalDoCampo(const foundation::TOrvoInformacao& AInfo, const std::string& ATexto) {
  if (rtl::Trim(ATexto).empty()) return 0;
  try {
    return foundation::ConverterTextoEmFloat(rtl::Trim(ATexto));
  } catch (const std::exception&) {
    throw foundation::EOrvoInformacaoInvalida(AInfo.Nome, rtl::Trim(ATexto));
  }
}
}  // namespace

void TOrvoTEFDRespCliDTEF::ConteudoToProperty() {
  ValorTotal = 0;
  ImagemComprovante1aVia.Clear();
  ImagemComprovante2aVia.Clear();
  for (int i = 0; i < FConteudo.Count(); ++i) {
    TOrvoTEFLinha& linha = FConteudo.Linha(i);
    const foundation::TOrvoInformacao& info = linha.Informacao();
    const std::string texto = foundation::DesescaparBytes(info.AsString());
    switch (linha.Identificacao()) {
      case 100: ModalidadePagto = texto; break;
      case 101: ModalidadePagtoExtenso = texto; break;
      case 102: ModalidadePagtoDescrita = texto; break;
      case 105:
        DataHoraTransacaoComprovante = info.LerDataHoraSQL();
        DataHoraTransacaoHost = DataHoraTransacaoComprovante;
        break;
      case 120: Autenticacao = texto; break;
      case 121: ImagemComprovante1aVia.SetText(texto); break;
      case 122: ImagemComprovante2aVia.SetText(texto); break;
      case 123: case 124: break;
      case 125: NumeroRecargaCelular = texto; break;
      case 126: ValorRecargaCelular = DecimalDoCampo(info, texto); break;
      case 127: CodigoOperadoraCelular = texto; break;
      case 128: NomeOperadoraCelular = texto; break;
      case 130:
        Saque = info.LerValor();
        ValorTotal += Saque;
        break;
      case 131: Instituicao = texto; break;
      case 132: CodigoBandeiraPadrao = texto; break;
      case 133: CodigoAutorizacaoTransacao = info.AsString(); break;
      case 134: NSU = info.AsString(); break;
      case 135:
        Desconto = info.LerValor();
        ValorTotal -= Desconto;
        break;
      case 140: NFCeSAT.CNPJCredenciadora = info.AsString(); break;
      case 158: CodigoRedeAutorizada = texto; break;
      case 501: TipoPessoa = info.LerInteiro() != 0 ? 'F' : 'J'; break;
      case 502: DocumentoPessoa = texto; break;
      case 505: QtdParcelas = info.LerInteiro(); break;
      case 506: DataPreDatado = info.LerData(); break;
      case 527: DataVencimento = info.LerData(); break;
      case 613:
        CMC7 = texto;
        Cheque = rtl::Utf8Copy(texto, 21, 6);
        break;
      case 626: Banco = texto; break;
      case 627: Agencia = texto; break;
      case 628: AgenciaDC = texto; break;
      case 629: Conta = texto; break;
      case 630: ContaDC = texto; break;
      default: ProcessarTipoInterno(linha); break;
    }
  }
  QtdLinhasComprovante = std::max(ImagemComprovante1aVia.Count(), ImagemComprovante2aVia.Count());
  Parcelas.clear();
  for (int32_t n = 1; n <= std::min(QtdParcelas, LimiteDeContagem(FConteudo)); ++n)
    Parcelas.push_back({FConteudo.LeInformacao(141, n).LerData(), FConteudo.LeInformacao(142, n).LerValor(), ""});
}

// ---- Manager --------------------------------------------------------------------------------------

TOrvoTEFDCliDTEF::TOrvoTEFDCliDTEF(TOrvoTEFD& AOwner)
    : TOrvoTEFDClassFormatoProprio(AOwner, TOrvoTEFDTipo::gpCliDTEF, "CliDTEF"), fVinculos(kPontosDTEF) {
  FViaReduzidaNoPagamento = true;
  SetArqReq("");
  TOrvoTEFDClass::SetArqResp("");
  SetArqSTS("");
  SetArqTemp("");
  SetGPExeName("");
  auto r = std::make_unique<TOrvoTEFDRespCliDTEF>();
  r->TipoGP = TOrvoTEFDTipo::gpCliDTEF;
  DefinirResposta(std::move(r));
}

TOrvoTEFDCliDTEF::~TOrvoTEFDCliDTEF() = default;

void TOrvoTEFDCliDTEF::SetArqResp(std::string_view AValor) { fArqResp = rtl::Trim(AValor); }

std::string TOrvoTEFDCliDTEF::NomeDaBiblioteca() const {
  const std::string pasta = rtl::Trim(PathDLL);
  return pasta.empty() ? kNomeBibliotecaDTEF : foundation::PastaComBarra(pasta) + kNomeBibliotecaDTEF;
}

void TOrvoTEFDCliDTEF::CarregarFuncoes() {
  const std::string biblioteca = NomeDaBiblioteca();
  for (size_t i = 0; i < kPontosDTEF; ++i) {
    if (fVinculos.Vinculado(i)) continue;
    if (!fVinculos.Vincular(i, biblioteca, kNomes[i]))
      throw EOrvoTEFDErro(std::string("Erro ao carregar a função:") + kNomes[i] + " de: " + kNomeBibliotecaDTEF);
  }
}

void TOrvoTEFDCliDTEF::Inicializar() {
  if (Inicializado()) return;
  if (!OnExibeMenu) throw EOrvoTEFDErro("Evento \"OnExibeMenu\" não programado");
  if (!OnObtemInformacao) throw EOrvoTEFDErro("Evento \"OnObtemInformacao\" não programado");
  CarregarFuncoes();
  Funcao<FnSem>(pInicializaDPOS)();
  Funcao<FnTres>(pIdentificacao)(rtl::Utf8ToCp1252(Owner().Identificacao.NomeAplicacao).c_str(),
                                 rtl::Utf8ToCp1252(Owner().Identificacao.VersaoAplicacao).c_str(), "11");
  MarcarInicializado(true);
  GravaLog(Name() + " Inicializado CliDTEF");
  // The library settles its own transactions: what the last run left is confirmed unless the
  // receipt it paid is still open.
  VerificarTransacoesPendentesClass(true);
}

void TOrvoTEFDCliDTEF::DesInicializar() {
  if (fVinculos.Vinculado(pFinalizaDPOS)) Funcao<FnSem>(pFinalizaDPOS)();
  fVinculos.Liberar();
  TOrvoTEFDClass::DesInicializar();
}

void TOrvoTEFDCliDTEF::AtivarGP() { throw EOrvoTEFDErro("CliDTEF não pode ser ativado localmente"); }

void TOrvoTEFDCliDTEF::FinalizaTransacao() {
  if (fVinculos.Vinculado(pFinalizaTransacao)) Funcao<FnSem>(pFinalizaTransacao)();
}

std::string TOrvoTEFDCliDTEF::LogDaUltimaTransacao(bool AEstendido) {
  std::vector<char> buffer(kTamanhoLog + kMargemDTEF, '\0');
  if (AEstendido) std::memcpy(buffer.data(), "LOGESTENDIDO", 12);
  Funcao<FnBuffer>(pObtemLog)(buffer.data());
  return rtl::TrimRight(TextoAteZeroDTEF(buffer.data(), kTamanhoLog));
}

rtl::TStringList TOrvoTEFDCliDTEF::LerComprovante(const std::string& AArquivo) const {
  rtl::TStringList linhas;
  if (!std::ifstream(AArquivo, std::ios::binary)) return linhas;
  linhas.SetText(rtl::Cp1252ToUtf8(LerArquivoDoGerenciador(AArquivo)));
  return linhas;
}

int32_t TOrvoTEFDCliDTEF::IniciaFuncaoDPOS(int32_t AModalidade, const std::string& AHeader, double AValor,
                                           std::string ADocumento) {
  if (AguardandoResposta()) throw EOrvoTEFDErro("Requisição anterior não concluida");
  int32_t modalidade = AModalidade;
  if (AHeader == "CRT") {
    int32_t item = -1;
    OnObtemInformacao(item);
    if (item <= 0) throw EOrvoTEFDErro("Tipo de cartão não informado");
    modalidade = item;
  } else if (AHeader == "ADM") {
    rtl::TStringList opcoes;
    for (const char* o : {"Cancelamento", "Consulta de Parcelas", "Reimpressão", "Resumo das Vendas",
                          "Resgate de Prêmios", "Recarga de Celular", "Cancelamento via Qr Code"})
      opcoes.Add(o);
    static constexpr int32_t kModalidades[] = {6, 9, 7, 8, 11, 12, 14};
    while (true) {
      int32_t item = -1;
      bool voltar = false;
      OnExibeMenu("Selecione a operação desejada", opcoes, item, voltar);
      if (voltar && item == 30) return -1;
      if (voltar) continue;
      if (item >= 0 && item < opcoes.Count()) modalidade = kModalidades[item];
      break;
    }
  }

  const rtl::TDateTime agora = Owner().Troca.Agora();
  const std::string data = rtl::FormatDateTime("yyyymmdd", agora), hora = rtl::FormatDateTime("hhnnss", agora);
  const std::string valor = ValorDTEF(AValor);
  const std::string documento = foundation::CompletarAEsquerda(ADocumento, 6, U'0');
  std::vector<char> controle(6 + kMargemDTEF, '\0');
  std::memcpy(controle.data(), hora.data(), std::min<size_t>(hora.size(), 6));
  fDocumentosProcessados.clear();
  GravaLog("*** IniciaFuncaoDPOS. Modalidade: " + AHeader + " Valor: " + valor + " Documento: " + documento +
           " Data: " + data + " Hora: " + hora);

  int32_t r = -1;
  std::string numeroControle = hora;
  switch (modalidade) {
    case 1: r = Funcao<FnPagamento>(pCredito)(valor.c_str(), documento.c_str(), controle.data()); break;
    case 2: r = Funcao<FnPagamento>(pDebito)(valor.c_str(), documento.c_str(), controle.data()); break;
    case 3: r = Funcao<FnPagamento>(pVoucher)(valor.c_str(), documento.c_str(), controle.data()); break;
    case 10: r = Funcao<FnPagamento>(pFrota)(valor.c_str(), documento.c_str(), controle.data()); break;
    case 13: r = Funcao<FnQRCode>(pQRCode)(valor.c_str(), documento.c_str(), controle.data(), ""); break;
    case 5:
      r = Funcao<FnCheque>(pCheque)(valor.c_str(), documento.c_str(), controle.data(), "00", "000", "00000000", "000");
      break;
    case 6: {
      std::vector<char> b(kTamanhoLog + kMargemDTEF, '\0');
      r = Funcao<FnBuffer>(pCancelamento)(b.data());
      numeroControle = rtl::TrimRight(TextoAteZeroDTEF(b.data(), 6));
      break;
    }
    case 7: r = Funcao<FnSem>(pReimpressao)(); break;
    case 8: r = Funcao<FnBuffer>(pResumoVendas)(controle.data()); break;
    case 9: r = Funcao<FnBuffer>(pConsultaParcelas)(controle.data()); break;
    case 11: r = Funcao<FnResgate>(pResgatePremio)(documento.c_str(), controle.data()); break;
    // The two texts go as bytes, as every other text to this library.
    case 12: r = Funcao<FnRecarga>(pRecargaCelular)("00", "000000000", controle.data()); break;
    case 14: {
      std::vector<char> b14(14 + kMargemDTEF, '\0'), b8(8 + kMargemDTEF, '\0'), b8c(8 + kMargemDTEF, '\0');
      r = Funcao<FnCancelamentoCompleto>(pCancelamentoCompleta)(b14.data(), b8.data(), b8c.data(), "S", "Q");
      numeroControle = TextoAteZeroDTEF(b8c.data(), 8);
      break;
    }
    default: break;
  }
  if (modalidade != 6 && modalidade != 14) numeroControle = rtl::TrimRight(TextoAteZeroDTEF(controle.data(), 6));
  if (r != 0) throw EOrvoTEFDErro("Retorno DTEF -> " + std::to_string(r));
  if (modalidade == 11) return r;

  Resp().Clear();
  const int32_t seq = AvancarIDSeq();
  if (ADocumento.empty()) ADocumento = std::to_string(seq);
  const bool administrativa = modalidade == 6 || modalidade == 7 || modalidade == 8 || modalidade == 9 ||
                              modalidade == 12 || modalidade == 14;
  auto finalizarAdministrativa = [&] {
    if (!administrativa) return;
    Funcao<FnTexto>(pConfirmaCredito)(numeroControle.c_str());
    FinalizaTransacao();
  };
  try {
    if (modalidade == 7 || modalidade == 9) {
      const std::string ultimo = fArqResp + "ULTIMO.PRN";
      if (fs::exists(ultimo)) {
        const rtl::TStringList linhas = LerComprovante(ultimo);
        std::error_code erro;
        fs::remove(ultimo, erro);
        ImprimirLinhas(linhas, true);
        ApagarEConferir(Resp().ArqBackup());
      }
    } else {
      ExigirControleValido(numeroControle);
      const std::string arquivo = fArqResp + numeroControle + "." + NumeroTerminal;
      const rtl::TStringList linhas = LerComprovante(arquivo);
      if (administrativa) {
        ImprimirLinhas(linhas, true);
        ApagarEConferir(arquivo);
        ApagarEConferir(Resp().ArqBackup());
      } else {
        TOrvoTEFArquivo& c = Resp().Conteudo();
        MontarRespostaDTEF(c, linhas, numeroControle, LogDaUltimaTransacao(false), LogDaUltimaTransacao(true));
        c.GravaInformacao(899, 100, AHeader);
        c.GravaInformacao(899, 101, std::to_string(seq));
        c.GravaInformacao(899, 102, ADocumento);
        c.GravaInformacao(899, 103, std::to_string(static_cast<int64_t>(std::round(AValor * 100))));
        c.GravaInformacao(899, 104, std::to_string(modalidade));
        c.GravaInformacao(899, 130, "IMPRIMINDO...");
        Resp().TipoGP = TOrvoTEFDTipo::gpCliDTEF;
        try {
          Resp().ConteudoToProperty();
        } catch (const foundation::EOrvoInformacaoInvalida& e) {
          // The library keeps the transaction until it is finished: one whose receipt does not
          // read is undone, and the operation fails with the field.
          const std::string mensagem = "Resposta do D-TEF ilegível: " + std::string(e.what());
          GravaLog(mensagem);
          std::error_code erro;
          fs::remove(arquivo, erro);
          FinalizaTransacao();
          throw EOrvoTEFDRespostaIlegivel(mensagem);
        }
        std::error_code erro;
        fs::remove(arquivo, erro);
      }
    }
  } catch (...) {
    finalizarAdministrativa();
    throw;
  }
  finalizarAdministrativa();
  return r;
}

void TOrvoTEFDCliDTEF::FinalizaTransacaoDPOS(const std::string& ARede, bool AConfirma, const std::string& ANSU,
                                             const std::string& ADocumento) {
  int32_t tipo = 0;
  OnObtemInformacao(tipo);
  if (tipo < 0) tipo = -1;
  fDocumentosProcessados += ADocumento + "|";
  const rtl::TDateTime agora = Owner().Troca.Agora();
  GravaLog(std::string("*** FinalizaTransacaoDPOS. Confirma: ") + (AConfirma ? "SIM" : "NAO") + " Documento: " +
           ADocumento + " Data: " + rtl::FormatDateTime("yyyymmdd", agora) + " Hora: " +
           rtl::FormatDateTime("hhnnss", agora));
  if (ARede == "0") return;
  int32_t r = -1;
  const char* nsu = ANSU.c_str();
  switch (tipo) {
    case -1: FinalizaTransacao(); r = 0; break;
    case 0: case 13: r = Funcao<FnTexto>(pConfirmaCartao)(nsu); break;
    case 1: r = Funcao<FnTexto>(pConfirmaCredito)(nsu); break;
    case 2: r = Funcao<FnTexto>(pConfirmaDebito)(nsu); break;
    case 3: r = Funcao<FnTexto>(pConfirmaVoucher)(nsu); break;
    case 10: r = Funcao<FnTexto>(pConfirmaFrota)(nsu); break;
    default: break;
  }
  if (tipo == -1) return;
  if (r == 0 && AConfirma) FinalizaTransacao();
  if (r == 11) {
    Owner().DoExibeMsg(O::opmOK, "Transação não efetuada.");
    NCN(ARede, ANSU, "", 0, "");
  }
}

// ---- Operations -------------------------------------------------------------------------------------

bool TOrvoTEFDCliDTEF::CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                           int32_t) {
  ConferirValorContraSaldo(Valor);
  const int32_t r = IniciaFuncaoDPOS(0, "CRT", Valor, DocumentoVinculado);
  ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
  return r == 0;
}

bool TOrvoTEFDCliDTEF::CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                           const std::string&, char, const std::string&, rtl::TDateTime, const std::string&,
                           const std::string&, const std::string&, const std::string&, const std::string&,
                           const std::string&, const std::string&, const std::string&) {
  ConferirValorContraSaldo(Valor);
  const int32_t r = IniciaFuncaoDPOS(5, "CHQ", Valor, DocumentoVinculado);
  ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
  return r == 0;
}

bool TOrvoTEFDCliDTEF::ADM() {
  const int32_t r = IniciaFuncaoDPOS(0, "ADM", 0, "0");
  if (r == 0) FinalizaTransacaoDPOS("0", true, "", "");
  return r == 0;
}

void TOrvoTEFDCliDTEF::CNF(const std::string& Rede, const std::string& NSU, const std::string&,
                           const std::string& DocumentoVinculado) {
  auto& pendentes = Owner().RespostasPendentes();
  int abertas = 0;
  for (int i = 0; i < pendentes.Count(); ++i)
    if (!pendentes.Objects(i).CNFEnviado()) ++abertas;
  FinalizaTransacaoDPOS(Rede, abertas <= 1, NSU, DocumentoVinculado);
}

bool TOrvoTEFDCliDTEF::CNC(const std::string& Rede, const std::string& NSU, rtl::TDateTime, double,
                           const std::string&) {
  FinalizaTransacaoDPOS(Rede, true, NSU, "");
  return true;
}

void TOrvoTEFDCliDTEF::NCN(const std::string&, const std::string&, const std::string&, double, const std::string&) {
  FinalizaTransacao();
}

void TOrvoTEFDCliDTEF::ColetaPinPad(TOrvoTEFDCliDTEFTipoColetaPinPad TipoColeta, std::string& Dado) {
  const bool cpf = TipoColeta == TOrvoTEFDCliDTEFTipoColetaPinPad::tpColDigCPF;
  char pedido[64];
  std::snprintf(pedido, sizeof pedido, "%2.2d%2.2d%2.2d%-32s", cpf ? 11 : 14, cpf ? 11 : 14, cpf ? 1 : 13, "");
  std::vector<char> buffer(std::strlen(pedido) + 1 + kMargemDTEF, '\0');
  std::memcpy(buffer.data(), pedido, std::strlen(pedido));
  const int32_t r = Funcao<FnEspecial>(pEspecial)(121, buffer.data());
  Dado = r == 0 ? rtl::Trim(rtl::Cp1252ToUtf8(TrechoDTEF(TextoAteZeroDTEF(buffer.data(), std::strlen(pedido) + 1), 7, 1000)))
                : "";
}

}  // namespace orvo::tef
