#include "tef/pgweb/pgweb_comum.h"

#include <algorithm>
#include <cmath>

#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"
#include "tef/paygo_redes.h"

namespace orvo::tef {

namespace {

#define PGW_INFO(nome, valor)
#define PGW_OPER(nome, valor)
#define PGW_RET(nome, valor)
#define PGW_CNF(nome, valor)
#define PGW_DAT(nome, valor)
#define PGW_VAL(nome, valor)
#define PGW_TYP(nome, valor)
#define PGW_DPIN(nome, valor)
#define PGW_LINHA(nome, valor) {valor, #nome},

#undef PGW_INFO
#define PGW_INFO PGW_LINHA
constexpr TPWCodigoNome kInfo[] = {
#include "tef/pgweb/pgweb_codigos.inc"
};
#undef PGW_INFO
#define PGW_INFO(nome, valor)

#undef PGW_OPER
#define PGW_OPER PGW_LINHA
constexpr TPWCodigoNome kOper[] = {
#include "tef/pgweb/pgweb_codigos.inc"
};
#undef PGW_OPER
#define PGW_OPER(nome, valor)

#undef PGW_RET
#define PGW_RET PGW_LINHA
constexpr TPWCodigoNome kRet[] = {
#include "tef/pgweb/pgweb_codigos.inc"
};
#undef PGW_RET
#define PGW_RET(nome, valor)

#undef PGW_CNF
#define PGW_CNF PGW_LINHA
constexpr TPWCodigoNome kCnf[] = {
#include "tef/pgweb/pgweb_codigos.inc"
};
#undef PGW_CNF
#define PGW_CNF(nome, valor)

#undef PGW_DAT
#define PGW_DAT PGW_LINHA
constexpr TPWCodigoNome kDat[] = {
#include "tef/pgweb/pgweb_codigos.inc"
};
#undef PGW_DAT
#define PGW_DAT(nome, valor)

#undef PGW_VAL
#define PGW_VAL PGW_LINHA
constexpr TPWCodigoNome kVal[] = {
#include "tef/pgweb/pgweb_codigos.inc"
};
#undef PGW_VAL
#define PGW_VAL(nome, valor)

#undef PGW_TYP
#define PGW_TYP PGW_LINHA
constexpr TPWCodigoNome kTyp[] = {
#include "tef/pgweb/pgweb_codigos.inc"
};
#undef PGW_TYP
#define PGW_TYP(nome, valor)

#undef PGW_DPIN
#define PGW_DPIN PGW_LINHA
constexpr TPWCodigoNome kDpin[] = {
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
#undef PGW_LINHA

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

std::span<const TPWCodigoNome> TabelaPWINFO() { return kInfo; }
std::span<const TPWCodigoNome> TabelaPWOPER() { return kOper; }
std::span<const TPWCodigoNome> TabelaPWCNF() { return kCnf; }
std::span<const TPWCodigoNome> TabelaPWRET() { return kRet; }
std::span<const TPWCodigoNome> TabelaPWDAT() { return kDat; }
std::span<const TPWCodigoNome> TabelaPWVAL() { return kVal; }
std::span<const TPWCodigoNome> TabelaPWTYP() { return kTyp; }
std::span<const TPWCodigoNome> TabelaPWDPIN() { return kDpin; }

bool PWINFOTemNome(uint16_t iINFO) {
  // The information table is in ascending order of code.
  auto it = std::lower_bound(std::begin(kInfo), std::end(kInfo), static_cast<int64_t>(iINFO),
                             [](const TPWCodigoNome& l, int64_t c) { return l.Codigo < c; });
  return it != std::end(kInfo) && it->Codigo == iINFO;
}

std::string PWINFOToString(uint16_t iINFO) { return NomeOuCodigo(kInfo, iINFO, "PWINFO_"); }
std::string PWOPERToString(uint8_t iOPER) { return NomeOuCodigo(kOper, iOPER, "PWOPER_"); }
std::string PWCNFToString(uint32_t iCNF) { return NomeOuCodigo(kCnf, iCNF, "PWCNF_"); }
std::string PWRETToString(int16_t iRET) { return NomeOuCodigo(kRet, iRET, "PWRET_"); }
std::string PWDATToString(uint8_t bTipoDeDado) { return NomeOuCodigo(kDat, bTipoDeDado, "PWDAT_"); }
std::string PWVALToString(uint8_t bValidacaoDado) { return NomeOuCodigo(kVal, bValidacaoDado, "PWVAL_"); }
std::string PWTYPToString(uint8_t bTiposEntradaPermitidos) {
  return NomeOuCodigo(kTyp, bTiposEntradaPermitidos, "PWTYP_");
}
std::string PWDPINToString(uint16_t iMessageId) { return NomeOuCodigo(kDpin, iMessageId, "PWDPIN_"); }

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
  AResp.QtdParcelas = AResp.LeInformacao(PWINFO_INSTALLMENTS, 0).AsInteger();
  if (AResp.QtdParcelas <= 0) return;

  rtl::TDateTime vencimento = AResp.LeInformacao(PWINFO_INSTALLMDATE, 0).AsDate();
  if (vencimento == 0) vencimento = rtl::IncHour(rtl::DateOf(AResp.DataHoraTransacaoLocal), 720);
  int64_t valor = DezMilesimos(AResp.LeInformacao(PWINFO_INSTALLMAMNT, 0).AsFloat());
  if (valor == 0) valor = DezMilesimos(foundation::ArredondarNBR5891(AResp.ValorTotal / AResp.QtdParcelas, 2));
  int64_t primeira = DezMilesimos(AResp.LeInformacao(PWINFO_INSTALLM1AMT, 0).AsFloat());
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
      case PWINFO_TOTAMNT: AResp.ValorTotal = info.AsFloat(); break;
      case PWINFO_CURRENCY: AResp.Moeda = ISO4217ToMoeda(info.AsInteger()); break;
      case PWINFO_FISCALREF: AResp.DocumentoVinculado = texto; break;
      case PWINFO_CARDTYPE: {
        const int32_t v = info.AsInteger();
        AResp.Credito = v == 1;
        AResp.Debito = v == 2;
        AResp.Voucher = v == 4;
        break;
      }
      case PWINFO_PRODUCTNAME: AResp.Instituicao = texto; break;
      case PWINFO_DATETIME: AResp.DataHoraTransacaoLocal = info.AsTimeStampSQL(); break;
      case PWINFO_REQNUM:
        AResp.NumeroLoteTransacao = info.AsInt64();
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
        switch (info.AsInteger()) {
          case 2: AResp.ParceladoPor = Parc::parcADM; AResp.TipoOperacao = Op::opParcelado; break;
          case 4: AResp.ParceladoPor = Parc::parcLoja; AResp.TipoOperacao = Op::opParcelado; break;
          case 8: AResp.ParceladoPor = Parc::parcNenhum; AResp.TipoOperacao = Op::opPreDatado; break;
          case 16: AResp.ParceladoPor = Parc::parcNenhum; AResp.TipoOperacao = Op::opOutras; break;
          default: AResp.ParceladoPor = Parc::parcNenhum; AResp.TipoOperacao = Op::opAvista; break;
        }
        break;
      case PWINFO_INSTALLMDATE: AResp.DataPreDatado = info.AsDate(); break;
      case PWINFO_CNFREQ: AResp.Confirmar = rtl::Trim(texto) == "1"; break;
      case PWINFO_AUTLOCREF: AResp.Finalizacao = texto; break;
      case PWINFO_AUTEXTREF:
        AResp.NSU = texto;
        AResp.CodigoPSP = texto;
        AResp.NFCeSAT.Autorizacao = AResp.NSU;
        break;
      case PWINFO_AUTHCODE: AResp.CodigoAutorizacaoTransacao = texto; break;
      case PWINFO_AUTDATETIME: AResp.DataHoraTransacaoHost = info.AsTimeStampSQL(); break;
      case PWINFO_DISCOUNTAMT: AResp.Desconto = info.AsFloat(); break;
      case PWINFO_CASHBACKAMT: AResp.Saque = info.AsFloat(); break;
      case PWINFO_CARDNAME:
        AResp.CodigoBandeiraPadrao = texto;
        if (AResp.NFCeSAT.Bandeira.empty()) AResp.NFCeSAT.Bandeira = texto;
        break;
      case PWINFO_BOARDINGTAX:
      case PWINFO_TIPAMOUNT: AResp.TaxaServico += info.AsFloat(); break;
      case PWINFO_TRNORIGDATE: AResp.DataHoraTransacaoCancelada += info.AsDate(); break;
      case PWINFO_TRNORIGNSU: AResp.NSUTransacaoCancelada = texto; break;
      case PWINFO_TRNORIGAMNT: AResp.ValorOriginal = info.AsFloat(); break;
      case PWINFO_TRNORIGTIME: AResp.DataHoraTransacaoCancelada += info.AsTime(); break;
      case PWINFO_CARDENTMODE: {
        const int32_t v = info.AsInteger();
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
      case PWINFO_DATETIMERCPT: AResp.DataHoraTransacaoComprovante = info.AsTimeStampSQL(); break;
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

  const int32_t ret = AResp.LeInformacao(PWINFO_RET, 0).AsInteger();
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
