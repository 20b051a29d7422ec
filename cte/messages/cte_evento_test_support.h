// cte/messages/cte_evento_test_support.h — what the CT-e message tests share: valid keys of the
// test company, an event of each type the CT-e sends filled as its layout asks, the schemas,
// the zone of the states, signing and the reply fixtures in the official layout.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cte/messages/cte_env_evento.h"
#include "cte/messages/cte_evento_class.h"
#include "cte/xml/cte_xml_writer.h"
#include "dfe/dfe_util.h"
#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_datetime.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::cte::teste {

using enum TOrvoTipoEvento;

inline constexpr const char* kCNPJEmpresa = "11222333000181";  // the test PKI's company
inline constexpr const char* kProtocolo = "135250000012345";
// Base64 of a SHA-1 digest (20 bytes), as the delivery hashes are.
inline constexpr const char* kHash = "L9ThxnotKPzthJ7hu3bnORuT6xI=";

// A valid CT-e key of the test company, issued in São Paulo.
inline std::string Chave(int numero = 123, std::string_view documento = kCNPJEmpresa) {
  return dfe::MontarChaveDeAcesso(35, rtl::EncodeDate(2025, 3, 1), documento, 1, numero, 1, 12345678, 57);
}
inline std::string ChaveNFe(int numero) {
  return dfe::MontarChaveDeAcesso(35, rtl::EncodeDate(2025, 2, 20), "88880563000162", 1, numero, 1, 87654321, 55);
}

inline std::filesystem::path PastaDeSchemas() {
  return testing::SharedDataDir() / "schemas" / "cte" / "PL_CTe_400_NT2026.002_RTC_1.00";
}
inline std::string Schema(const std::string& nome) { return (PastaDeSchemas() / (nome + "_v4.00.xsd")).string(); }

// Date-times carry the offset of the state, as the layout requires.
class ZonaDosEstados {
 public:
  ZonaDosEstados() : FAnterior(foundation::ObterTimeZoneConf().ModoDeteccao()) {
    foundation::ObterTimeZoneConf().SetModoDeteccao(foundation::tzVUD);
  }
  ~ZonaDosEstados() { foundation::ObterTimeZoneConf().SetModoDeteccao(FAnterior); }
  ZonaDosEstados(const ZonaDosEstados&) = delete;
  ZonaDosEstados& operator=(const ZonaDosEstados&) = delete;

 private:
  foundation::TTimeZoneModoDeteccao FAnterior;
};

// The thirteen event types the CT-e sends, with the group element of their detail and its
// schema.
struct TipoCTe {
  TOrvoTipoEvento tipo;
  const char* grupo;
  TSchemaCTe schema;
};
inline const std::vector<TipoCTe>& TiposCTe() {
  using enum TSchemaCTe;
  static const std::vector<TipoCTe> tipos{
      {teCCe, "evCCeCTe", schevCCeCTe},
      {teCancelamento, "evCancCTe", schevCancCTe},
      {teEPEC, "evEPECCTe", schevEPECCTe},
      {teMultiModal, "evRegMultimodal", schevRegMultimodal},
      {tePrestDesacordo, "evPrestDesacordo", schevPrestDesacordo},
      {teGTV, "evGTV", schevGTV},
      {teComprEntrega, "evCECTe", schevCECTe},
      {teCancComprEntrega, "evCancCECTe", schevCancCECTe},
      {teCancPrestDesacordo, "evCancPrestDesacordo", schevCancPrestDesacordo},
      {teInsucessoEntregaCTe, "evIECTe", schevIECTe},
      {teCancInsucessoEntregaCTe, "evCancIECTe", schevCancIECTe},
      {teVinculoPgto, "evVincPgto", schevVincPgto},
      {teCancVinculoPgto, "evCancVincPgto", schevCancVincPgto},
  };
  return tipos;
}

inline void PreencherParte(TInfRemDest& parte, const char* documento, const char* ie, const char* uf,
                           const char* nome) {
  parte.CNPJCPF = documento;
  parte.IE = ie;
  parte.UF = uf;
  parte.xNome = nome;
}

// An event of the type with every field its layout asks for, valid against its schema.
inline void PreencherEvento(TInfEvento& e, TOrvoTipoEvento tipo) {
  e.tpEvento = tipo;
  e.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  e.CNPJ = kCNPJEmpresa;
  e.chCTe = Chave();
  e.dhEvento = rtl::EncodeDateTime(2025, 3, 7, 14, 5, 9, 0);
  e.nSeqEvento = 1;
  TDetEvento& d = e.detEvento;
  switch (tipo) {
    case teCCe:
      d.SetxCondUso("");
      for (const auto& [grupo, campo, valor, item] :
           {std::tuple{"rem", "nro", "170", 0}, std::tuple{"infQ", "qCarga", "12.5000", 2}}) {
        TInfCorrecaoCollectionItem* c = d.infCorrecao.New();
        c->grupoAlterado = grupo;
        c->campoAlterado = campo;
        c->valorAlterado = valor;
        c->nroItemAlterado = item;
      }
      break;
    case teCancelamento:
      d.nProt = kProtocolo;
      d.xJust = "Servico de transporte nao realizado";
      break;
    case teEPEC:
      d.xJust = "Sistema do autorizador fora do ar";
      d.vICMS = 180.5;
      d.vICMSST = 0;
      d.vTPrest = 1500.25;
      d.vCarga = 20000;
      d.toma = TqzteTomador::tmDestinatario;
      d.UF = "PR";
      d.CNPJCPF = "88880563000162";
      d.IE = "ISENTO";
      d.modal = TModal::mdRodoviario;
      d.UFIni = "SP";
      d.UFFim = "PR";
      d.dhEmi = rtl::EncodeDateTime(2025, 3, 7, 13, 0, 0, 0);
      break;
    case teMultiModal:
      d.xRegistro = "Registro do operador multimodal 0001";
      d.nDoc = "123456";
      break;
    case tePrestDesacordo: d.xOBS = "Mercadoria entregue fora do prazo combinado"; break;
    case teGTV:
      for (int n : {1, 2}) {
        TInfGTVCollectionItem* gtv = d.infGTV.New();
        gtv->nDoc = n == 1 ? "00000000000000000001" : "00000000000000000002";
        gtv->id = n == 1 ? "GTV00000000000000001" : "GTV00000000000000002";
        gtv->serie = "001";
        gtv->subserie = "002";
        gtv->dEmi = rtl::EncodeDate(2025, 3, 6);
        gtv->nDV = 7;
        gtv->qCarga = 2.5 * n;
        for (auto [especie, valor] : {std::pair{TEspecie::teNumerario, 1000.5}, std::pair{TEspecie::teCheque, 250.0}}) {
          TInfEspecieCollectionItem* item = gtv->infEspecie.New();
          item->tpEspecie = especie;
          item->vEspecie = valor * n;
        }
        PreencherParte(gtv->rem, "88880563000162", "ISENTO", "SP", "Banco Remetente SA");
        PreencherParte(gtv->dest, "11144477735", "", "PR", "Joao da Silva");
        gtv->placa = "ABC1D23";
        gtv->UF = "SP";
        gtv->RNTRC = "12345678";
      }
      break;
    case teComprEntrega:
      d.nProt = kProtocolo;
      d.UF = "SP";
      d.dhEntrega = rtl::EncodeDateTime(2025, 3, 7, 10, 30, 0, 0);
      d.nDoc = "12345678901";
      d.xNome = "Maria Recebedora";
      d.latitude = -23.550520;
      d.longitude = -46.633308;
      d.hashEntrega = kHash;
      d.dhHashEntrega = rtl::EncodeDateTime(2025, 3, 7, 10, 31, 0, 0);
      for (int n : {1, 2}) d.infEntrega.New()->chNFe = ChaveNFe(n);
      break;
    case teCancComprEntrega:
      d.nProt = kProtocolo;
      d.nProtCE = "135250000054321";
      break;
    case teCancPrestDesacordo: d.nProt = kProtocolo; break;
    case teInsucessoEntregaCTe:
      d.nProt = kProtocolo;
      d.UF = "SP";
      d.dhTentativaEntrega = rtl::EncodeDateTime(2025, 3, 7, 9, 15, 0, 0);
      d.nTentativa = 2;
      d.tpMotivo = TtpMotivo::tmOutro;
      d.xJustMotivo = "Endereco do destinatario em obras";
      d.latitude = -23.550520;
      d.longitude = -46.633308;
      d.hashTentativaEntrega = kHash;
      d.dhHashTentativaEntrega = rtl::EncodeDateTime(2025, 3, 7, 9, 16, 0, 0);
      d.infEntrega.New()->chNFe = ChaveNFe(3);
      break;
    case teCancInsucessoEntregaCTe:
      d.nProt = kProtocolo;
      d.nProtIE = "135250000065432";
      break;
    case teVinculoPgto:
      d.nProt = kProtocolo;
      d.pgto.nPag = 2;
      d.pgto.idTransacao = "E1234567820250307PIX";
      d.pgto.tpMeioPgto = "17";
      d.pgto.CNPJReceb = kCNPJEmpresa;
      d.pgto.CNPJBasePSP = "60701190";
      break;
    case teCancVinculoPgto:
      d.nProt = kProtocolo;
      d.nProtVincPgto = "135250000076543";
      break;
    default: break;
  }
}

// The message of one event of the type, layout 4.00.
inline void MensagemDeUmEvento(TEventoCTe& msg, TOrvoTipoEvento tipo) {
  msg.Versao = "4.00";
  PreencherEvento(msg.Evento.New()->InfEvento, tipo);
}

// Signs the first event of the message over its infEvento and writes the message again with
// the signature.
inline void AssinarEvento(dfe::TDFeSSL& ssl, TEventoCTe& msg) {
  msg.GerarXml();
  dfe::TOrvoXmlDocument assinado;
  assinado.LoadFromXml(ssl.Assinar(msg.XmlEnvio, "eventoCTe", "infEvento"));
  dfe::LerAssinaturaXml(assinado.Root()->Childrens().FindAnyNs("Signature"), msg.Evento.Items(0)->signature);
  msg.GerarXml();
}

// ---- Reply fixtures, in the official layout ------------------------------------------------

// One infEvento of the authority's reply to an event of the test key.
struct Resposta {
  int cStat = 135;
  const char* tpAmb = "2";
  const char* tpEvento = "110111";
  int nSeqEvento = 1;
  const char* nProt = "135250000099999";
  const char* xMotivo = "Evento registrado e vinculado a CT-e";
};
inline std::string InfEventoDaResposta(const Resposta& r) {
  return std::string("<infEvento Id=\"ID") + r.nProt + "\"><tpAmb>" + r.tpAmb +
         "</tpAmb><verAplic>SP-CTe-2025</verAplic><cOrgao>35</cOrgao><cStat>" + std::to_string(r.cStat) +
         "</cStat><xMotivo>" + r.xMotivo + "</xMotivo><chCTe>" + Chave() + "</chCTe><tpEvento>" + r.tpEvento +
         "</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>" + std::to_string(r.nSeqEvento) +
         "</nSeqEvento><dhRegEvento>2025-03-07T14:06:01-03:00</dhRegEvento><nProt>" + r.nProt +
         "</nProt></infEvento>";
}
inline std::string RetEvento(const std::string& infEventos) {
  return std::string("<retEventoCTe xmlns=\"") + kNamespaceCTe + "\" versao=\"4.00\">" + infEventos +
         "</retEventoCTe>";
}
// A processed event: the signed event message and the reply.
inline std::string ProcEvento(const std::string& eventoAssinado, const std::string& retEvento) {
  return std::string("<procEventoCTe xmlns=\"") + kNamespaceCTe + "\" versao=\"4.00\">" + eventoAssinado +
         retEvento + "</procEventoCTe>";
}
// The signed eventoCTe message of an event of the type.
inline std::string EventoAssinado(dfe::TDFeSSL& ssl, TOrvoTipoEvento tipo) {
  TEventoCTe msg;
  MensagemDeUmEvento(msg, tipo);
  AssinarEvento(ssl, msg);
  return msg.XmlEnvio;
}

}  // namespace orvo::cte::teste
