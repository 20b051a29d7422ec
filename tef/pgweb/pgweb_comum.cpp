#include "tef/pgweb/pgweb_comum.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"
#include "tef/paygo_redes.h"

namespace orvo::tef {

namespace {

enum class Familia { Info, Oper, Ret, Cnf, Dat, Val, Typ, Dpin };
// A row holds its name, not a pointer to it: the table is then constant data the loader leaves
// alone at start (a pointer a row would be rewritten, and its pages copied, at every start), read
// only when a table is first asked for. A name longer than the room fails the compilation.
struct LinhaDeCodigo {
  Familia familia;
  int64_t codigo;
  char nome[36];
};

#define PGW_INFO(nome, valor) {Familia::Info, valor, #nome},
#define PGW_OPER(nome, valor) {Familia::Oper, valor, #nome},
#define PGW_RET(nome, valor) {Familia::Ret, valor, #nome},
#define PGW_CNF(nome, valor) {Familia::Cnf, valor, #nome},
#define PGW_DAT(nome, valor) {Familia::Dat, valor, #nome},
#define PGW_VAL(nome, valor) {Familia::Val, valor, #nome},
#define PGW_TYP(nome, valor) {Familia::Typ, valor, #nome},
#define PGW_DPIN(nome, valor) {Familia::Dpin, valor, #nome},
constexpr LinhaDeCodigo kCodigos[] = {
#include "tef/pgweb/pgweb_codigos.inc"
};
#undef PGW_INFO
#undef PGW_OPER
#undef PGW_RET
#undef PGW_CNF
#undef PGW_DAT
#undef PGW_VAL
#undef PGW_TYP
#undef PGW_DPIN

// The rows of one family, in the order written.
const std::vector<TPWCodigoNome>& Tabela(Familia AFamilia) {
  static const auto tabelas = [] {
    std::array<std::vector<TPWCodigoNome>, 8> t;
    for (const auto& c : kCodigos) t[static_cast<size_t>(c.familia)].push_back({c.codigo, c.nome});
    return t;
  }();
  return tabelas[static_cast<size_t>(AFamilia)];
}

const char* NomeNaTabela(std::span<const TPWCodigoNome> ATabela, int64_t ACodigo) {
  for (const auto& linha : ATabela)
    if (linha.Codigo == ACodigo) return linha.Nome;
  return nullptr;
}

std::string NomeOuCodigo(std::span<const TPWCodigoNome> ATabela, int64_t ACodigo, const char* APrefixo) {
  if (const char* nome = NomeNaTabela(ATabela, ACodigo)) return nome;
  return APrefixo + std::to_string(ACodigo);
}

}  // namespace

std::span<const TPWCodigoNome> TabelaPWINFO() { return Tabela(Familia::Info); }
std::span<const TPWCodigoNome> TabelaPWOPER() { return Tabela(Familia::Oper); }
std::span<const TPWCodigoNome> TabelaPWCNF() { return Tabela(Familia::Cnf); }
std::span<const TPWCodigoNome> TabelaPWRET() { return Tabela(Familia::Ret); }
std::span<const TPWCodigoNome> TabelaPWDAT() { return Tabela(Familia::Dat); }
std::span<const TPWCodigoNome> TabelaPWVAL() { return Tabela(Familia::Val); }
std::span<const TPWCodigoNome> TabelaPWTYP() { return Tabela(Familia::Typ); }
std::span<const TPWCodigoNome> TabelaPWDPIN() { return Tabela(Familia::Dpin); }

bool PWINFOTemNome(uint16_t iINFO) {
  // The information table is in ascending order of code.
  const auto& info = Tabela(Familia::Info);
  auto it = std::lower_bound(info.begin(), info.end(), static_cast<int64_t>(iINFO),
                             [](const TPWCodigoNome& l, int64_t c) { return l.Codigo < c; });
  return it != info.end() && it->Codigo == iINFO;
}

std::string PWINFOToString(uint16_t iINFO) { return NomeOuCodigo(Tabela(Familia::Info), iINFO, "PWINFO_"); }
std::string PWOPERToString(uint8_t iOPER) { return NomeOuCodigo(Tabela(Familia::Oper), iOPER, "PWOPER_"); }
std::string PWCNFToString(uint32_t iCNF) { return NomeOuCodigo(Tabela(Familia::Cnf), iCNF, "PWCNF_"); }
std::string PWRETToString(int16_t iRET) { return NomeOuCodigo(Tabela(Familia::Ret), iRET, "PWRET_"); }
std::string PWDATToString(uint8_t bTipoDeDado) { return NomeOuCodigo(Tabela(Familia::Dat), bTipoDeDado, "PWDAT_"); }
std::string PWVALToString(uint8_t bValidacaoDado) { return NomeOuCodigo(Tabela(Familia::Val), bValidacaoDado, "PWVAL_"); }
std::string PWTYPToString(uint8_t bTiposEntradaPermitidos) {
  return NomeOuCodigo(Tabela(Familia::Typ), bTiposEntradaPermitidos, "PWTYP_");
}
std::string PWDPINToString(uint16_t iMessageId) { return NomeOuCodigo(Tabela(Familia::Dpin), iMessageId, "PWDPIN_"); }

uint16_t MoedaToISO4217(uint8_t Moeda) {
  switch (Moeda) {
    case 0: return 986;
    case 1: return 840;
    case 2: return 978;
    default: return Moeda;
  }
}

uint8_t ISO4217ToMoeda(int32_t Codigo) {
  switch (Codigo) {
    case 986: return 0;
    case 840: return 1;
    case 978: return 2;
    default: return static_cast<uint8_t>(Codigo & 0xFF);
  }
}

bool ParseKeyValue(std::string_view AKeyValueStr, std::string& TheKey, std::string& TheValue) {
  TheKey.clear();
  TheValue.clear();
  const size_t p = AKeyValueStr.find('=');
  if (p == std::string_view::npos || p == 0) return false;
  TheKey = std::string(AKeyValueStr.substr(0, p));
  TheValue = std::string(AKeyValueStr.substr(p + 1));
  return true;
}

namespace {

// Ten-thousandths of an amount, as the instalment arithmetic keeps them.
int64_t DezMilesimos(double AValor) { return std::llround(AValor * 10000.0); }

void MapearComprovantes(TOrvoTEFResp& AResp) {
  auto texto = [&AResp](int ACodigo) { return AResp.LeInformacao(ACodigo, 0).AsBinary(); };
  auto preenchido = [](const std::string& s) { return !rtl::Trim(s).empty(); };
  auto definir = [](rtl::TStringList& ALista, const std::string& ATexto) {
    // A missing line reads as blanks: no receipt lines then.
    if (!rtl::Trim(ATexto).empty()) ALista.SetText(foundation::TrocarQuebrasDeLinha(ATexto, "\r\n"));
  };

  std::string via = rtl::Trim(texto(PWINFO_RCPTPRN));
  if (via.empty()) via = "3";
  const std::string lojista = texto(PWINFO_RCPTMERCH);
  const bool querCliente = via == "1" || via == "3";
  const bool querLojista = via == "2" || via == "3" || preenchido(lojista);
  const std::string completo = texto(PWINFO_RCPTFULL);

  AResp.ImagemComprovante2aVia.Clear();
  if (querLojista) definir(AResp.ImagemComprovante2aVia, preenchido(lojista) ? lojista : completo);

  AResp.ImagemComprovante1aVia.Clear();
  if (querCliente) {
    const std::string reduzida = texto(PWINFO_RCPTCHSHORT);
    const std::string inteira = texto(PWINFO_RCPTCHOLDER);
    std::string c = AResp.ViaClienteReduzida ? reduzida : inteira;
    if (!preenchido(c)) c = AResp.ViaClienteReduzida ? inteira : reduzida;
    definir(AResp.ImagemComprovante1aVia, preenchido(c) ? c : completo);
  }
  AResp.QtdLinhasComprovante =
      std::max(AResp.ImagemComprovante1aVia.Count(), AResp.ImagemComprovante2aVia.Count());
}

void MapearParcelas(TOrvoTEFResp& AResp) {
  AResp.Parcelas.clear();
  AResp.QtdParcelas = AResp.LeInformacao(PWINFO_INSTALLMENTS, 0).LerInteiro();
  if (AResp.QtdParcelas <= 0) return;

  rtl::TDateTime vencimento = AResp.LeInformacao(PWINFO_INSTALLMDATE, 0).LerData();
  if (vencimento == 0) vencimento = rtl::IncHour(rtl::DateOf(AResp.DataHoraTransacaoLocal), 720);
  int64_t valor = DezMilesimos(AResp.LeInformacao(PWINFO_INSTALLMAMNT, 0).LerValor());
  if (valor == 0) valor = DezMilesimos(foundation::ArredondarNBR5891(AResp.ValorTotal / AResp.QtdParcelas, 2));
  int64_t primeira = DezMilesimos(AResp.LeInformacao(PWINFO_INSTALLM1AMT, 0).LerValor());
  if (primeira == 0) primeira = valor;
  int64_t resto = DezMilesimos(AResp.ValorTotal);

  for (int k = 1; k <= AResp.QtdParcelas; ++k) {
    TOrvoTEFRespParcela parcela;
    parcela.Vencimento = vencimento;
    const int64_t esta = k == AResp.QtdParcelas ? resto : k == 1 ? primeira : valor;
    parcela.Valor = static_cast<double>(esta) / 10000.0;
    parcela.NSUParcela = AResp.NSU;
    AResp.Parcelas.push_back(parcela);
    vencimento = rtl::IncHour(vencimento, 720);
    resto -= esta;
  }
}

}  // namespace

void ConteudoToPropertyPayGoWeb(TOrvoTEFResp& AResp) {
  using Op = TOrvoTEFRespTipoOperacao;
  using Parc = TOrvoTEFRespParceladoPor;
  AResp.ImagemComprovante1aVia.Clear();
  AResp.ImagemComprovante2aVia.Clear();
  AResp.Debito = AResp.Credito = AResp.Digitado = false;
  AResp.TaxaServico = 0;
  AResp.DataHoraTransacaoCancelada = 0;

  TOrvoTEFArquivo& conteudo = AResp.Conteudo();
  for (int i = 0; i < conteudo.Count(); ++i) {
    TOrvoTEFLinha& linha = conteudo.Linha(i);
    const foundation::TOrvoInformacao& info = linha.Informacao();
    const std::string texto = info.AsBinary();
    switch (linha.Identificacao()) {
      case PWINFO_POSID: AResp.SerialPOS = texto; break;
      case PWINFO_TOTAMNT: AResp.ValorTotal = info.LerValor(); break;
      case PWINFO_CURRENCY: AResp.Moeda = ISO4217ToMoeda(info.LerInteiro()); break;
      case PWINFO_FISCALREF: AResp.DocumentoVinculado = texto; break;
      case PWINFO_CARDTYPE: {
        const int32_t v = info.LerInteiro();
        AResp.Credito = v == 1;
        AResp.Debito = v == 2;
        AResp.Voucher = v == 4;
        break;
      }
      case PWINFO_PRODUCTNAME: AResp.Instituicao = texto; break;
      case PWINFO_DATETIME: AResp.DataHoraTransacaoLocal = info.LerDataHoraSQL(); break;
      case PWINFO_REQNUM:
        AResp.NumeroLoteTransacao = info.LerInt64();
        AResp.NSU_TEF = texto;
        break;
      case PWINFO_AUTHSYST: {
        AResp.Rede = texto;
        const std::string rede = rtl::Trim(texto);
        if (rede.empty()) break;
        if (const TOrvoTEFPayGoRede* r = TabelaRedesPayGo().FindPGWeb(rede)) {
          if (AResp.NFCeSAT.Bandeira.empty()) AResp.NFCeSAT.Bandeira = r->NomePGWeb;
          AResp.NFCeSAT.CNPJCredenciadora = r->CNPJ;
          AResp.NFCeSAT.CodCredenciadora = foundation::InteiroComZeros(r->CodSATCFe, 3);
        }
        break;
      }
      case PWINFO_VIRTMERCH: AResp.Estabelecimento = texto; break;
      case PWINFO_FINTYPE:
        switch (info.LerInteiro()) {
          case 2: AResp.ParceladoPor = Parc::parcADM; AResp.TipoOperacao = Op::opParcelado; break;
          case 4: AResp.ParceladoPor = Parc::parcLoja; AResp.TipoOperacao = Op::opParcelado; break;
          case 8: AResp.ParceladoPor = Parc::parcNenhum; AResp.TipoOperacao = Op::opPreDatado; break;
          case 16: AResp.ParceladoPor = Parc::parcNenhum; AResp.TipoOperacao = Op::opOutras; break;
          default: AResp.ParceladoPor = Parc::parcNenhum; AResp.TipoOperacao = Op::opAvista; break;
        }
        break;
      case PWINFO_INSTALLMDATE: AResp.DataPreDatado = info.LerData(); break;
      case PWINFO_CNFREQ: AResp.Confirmar = rtl::Trim(texto) == "1"; break;
      case PWINFO_AUTLOCREF: AResp.Finalizacao = texto; break;
      case PWINFO_AUTEXTREF:
        AResp.NSU = texto;
        AResp.CodigoPSP = texto;
        AResp.NFCeSAT.Autorizacao = AResp.NSU;
        break;
      case PWINFO_AUTHCODE: AResp.CodigoAutorizacaoTransacao = texto; break;
      case PWINFO_AUTDATETIME: AResp.DataHoraTransacaoHost = info.LerDataHoraSQL(); break;
      case PWINFO_DISCOUNTAMT: AResp.Desconto = info.LerValor(); break;
      case PWINFO_CASHBACKAMT: AResp.Saque = info.LerValor(); break;
      case PWINFO_CARDNAME:
        AResp.CodigoBandeiraPadrao = texto;
        if (AResp.NFCeSAT.Bandeira.empty()) AResp.NFCeSAT.Bandeira = texto;
        break;
      case PWINFO_BOARDINGTAX:
      case PWINFO_TIPAMOUNT: AResp.TaxaServico += info.LerValor(); break;
      case PWINFO_TRNORIGDATE: AResp.DataHoraTransacaoCancelada += info.LerData(); break;
      case PWINFO_TRNORIGNSU: AResp.NSUTransacaoCancelada = texto; break;
      case PWINFO_TRNORIGAMNT: AResp.ValorOriginal = info.LerValor(); break;
      case PWINFO_TRNORIGTIME: AResp.DataHoraTransacaoCancelada += info.LerHora(); break;
      case PWINFO_CARDENTMODE: {
        const int32_t v = info.LerInteiro();
        AResp.Digitado = v == 1 || v == 256;
        break;
      }
      case PWINFO_CARDEXPDATE: AResp.NFCeSAT.DataExpiracao = texto; break;
      case PWINFO_CARDNAMESTD:
        AResp.NomeAdministradora = texto;
        AResp.NFCeSAT.Bandeira = texto;
        break;
      case PWINFO_CHOLDERNAME: AResp.NFCeSAT.DonoCartao = texto; break;
      case PWINFO_AUTHPOSQRCODE: AResp.QRCode = texto; break;
      case PWINFO_DATETIMERCPT: AResp.DataHoraTransacaoComprovante = info.LerDataHoraSQL(); break;
      default: AResp.ProcessarTipoInterno(linha); break;
    }
  }

  std::string pan = rtl::Trim(AResp.LeInformacao(PWINFO_CARDFULLPAN, 0).AsBinary());
  if (pan.empty()) pan = rtl::Trim(AResp.LeInformacao(PWINFO_DEFAULTCARDPARCPAN, 0).AsBinary());
  if (pan.empty()) pan = rtl::Trim(AResp.LeInformacao(PWINFO_CARDPARCPAN, 0).AsBinary());
  AResp.SetPAN(pan);

  MapearComprovantes(AResp);
  MapearParcelas(AResp);

  if (AResp.TipoOperacao != Op::opPreDatado) AResp.DataPreDatado = 0;
  AResp.Confirmar = AResp.Confirmar || !AResp.QRCode.empty();

  const int32_t ret = AResp.LeInformacao(PWINFO_RET, 0).LerInteiro();
  AResp.Sucesso = ret == 0;
  const std::string resultado = AResp.LeInformacao(PWINFO_RESULTMSG, 0).AsBinary();
  AResp.TextoEspecialOperador =
      ret != 0 ? foundation::ValorOuPadrao(AResp.LeInformacao(PWINFO_CNCDSPMSG, 0).AsBinary(), resultado)
               : resultado;

  if (AResp.CodigoAutorizacaoTransacao.empty() && rtl::Utf8UpperCase(AResp.Instituicao) == "BANRICOMPRAS" &&
      rtl::Utf8UpperCase(AResp.Rede) == "VERO")
    AResp.CodigoAutorizacaoTransacao = AResp.NSU;

  if (!rtl::Trim(AResp.TextoEspecialOperador).empty()) {
    if (AResp.TextoEspecialOperador.front() == '\r') AResp.TextoEspecialOperador.erase(0, 1);
  } else {
    AResp.TextoEspecialOperador = "TRANSACAO FINALIZADA";
  }
}

}  // namespace orvo::tef
