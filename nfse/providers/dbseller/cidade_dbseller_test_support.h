// nfse/providers/dbseller/cidade_dbseller_test_support.h — how a DBSeller city on ABRASF 1.00 takes
// each operation (Contass's city too: its service under other names): "e:<Operation>" with "e"
// declared on the envelope, an empty SOAP action, no header, the message in CDATA inside "xml"; the
// answer escaped in "return". Shared by the provider's test and the city of the local homologation
// service.
#pragma once
#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste::dbseller_cidade {

inline const EnvelopeEsperado kEnvelopes[] = {
    {TMetodo::tmRecepcionar, "e:RecepcionarLoteRps", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"xml", Embalagem::CDATA, ""}},
    {TMetodo::tmConsultarSituacao, "e:ConsultarSituacaoLoteRps", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"xml", Embalagem::CDATA, ""}},
    {TMetodo::tmConsultarLote, "e:ConsultarLoteRps", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"xml", Embalagem::CDATA, ""}},
    {TMetodo::tmConsultarNFSePorRps, "e:ConsultarNfsePorRps", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"xml", Embalagem::CDATA, ""}},
    {TMetodo::tmConsultarNFSe, "e:ConsultarNfse", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"xml", Embalagem::CDATA, ""}},
    {TMetodo::tmCancelarNFSe, "e:CancelarNfse", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"xml", Embalagem::CDATA, ""}},
};

// The operation of the envelope on the path given: only the batch is signed; the message valid
// against the schema given (none: not checked); the answer escaped in "return".
inline OperacaoDaCidade DaCidade(const EnvelopeEsperado& e, const std::string& caminho, bool assinada,
                                 const fs::path& esquema) {
  OperacaoDaCidade op;
  op.caminho = caminho;
  op.elemento = e.elemento;
  op.localNameSpace = e.local;
  op.carregador = e.carregador;
  op.assinada = assinada;
  op.esquema = esquema;
  op.elementoResposta = std::string(e.elemento) + "Response";
  return op;
}

inline const EnvelopeEsperado& Envelope(TMetodo AMetodo) {
  for (const EnvelopeEsperado& e : kEnvelopes)
    if (e.metodo == AMetodo) return e;
  throw std::logic_error("no DBSeller operation for the method");
}

}  // namespace orvo::nfse::teste::dbseller_cidade
