// monitor/mdfe/ini_mdfe_test_support.h — a whole road MDF-e in the MDFE handler's INI form, as a
// point-of-sale program writes it, issued by the test PKI's company in Paraná: the INI form's
// tests and the MDFE commands run through the program share it.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "dfe/qzd_auxiliar.h"

namespace orvo::monitor::teste {

inline constexpr const char* kCNPJ = "11222333000181";  // the test PKI's company

// A 44-digit access key: the 43 digits and their check digit.
inline std::string Chave(const std::string& digitos) {
  int dv = 0;
  EXPECT_TRUE(orvo::dfe::CalcularDigitoChaveAcesso(digitos, dv));
  return digitos + std::to_string(dv);
}

// A whole road manifest of the test company as the point-of-sale program writes it.
inline std::string IniCompleto(int nMDF = 4321) {
  return "[ide]\r\ncUF=41\r\nserie=1\r\nnMDF=" + std::to_string(nMDF) + "\r\ncMDF=12345678\r\nUFIni=PR\r\nUFFim=SP\r\n"
         "dhIniViagem=10/12/2025\r\n"
         "[CARR001]\r\ncMunCarrega=4106902\r\nxMunCarrega=CURITIBA\r\n"
         "[PERC001]\r\nUFPer=SC\r\n"
         "[emit]\r\nCNPJ=" +
         std::string(kCNPJ) +
         "\r\nIE=9012345678\r\nxNome=EMPRESA DE TESTE\r\nxFant=TESTE\r\nxLgr=RUA UM\r\nnro=100\r\n"
         "xBairro=CENTRO\r\ncMun=4106902\r\nxMun=CURITIBA\r\nCEP=80000000\r\nUF=PR\r\nfone=4133334444\r\n"
         "[Rodo]\r\nRNTRC=12345678\r\ncodAgPorto=AG1\r\n"
         "[veicTracao]\r\ncInt=1\r\nplaca=ABC1D23\r\nRENAVAM=12345678901\r\ntara=9000\r\ncapKG=30000\r\ncapM3=90\r\n"
         "tpRod=03\r\ntpCar=02\r\nUF=PR\r\n"
         "[moto001]\r\nxNome=JOAO DA SILVA\r\nCPF=12345678909\r\n"
         "[reboque01]\r\ncInt=2\r\nplaca=XYZ9E87\r\nRENAVAM=10987654321\r\ntara=7000\r\ncapKG=25000\r\ncapM3=80\r\n"
         "CNPJCPF=11222333000181\r\nRNRTC=87654321\r\nxNome=DONO DO REBOQUE\r\nIE=1234567890\r\nUFProp=PR\r\n"
         "tpProp=0\r\ntpCar=02\r\nUF=PR\r\n"
         "[valePed001]\r\nCNPJForn=11222333000181\r\nCNPJPg=" +
         std::string(kCNPJ) +
         "\r\nnCompra=123456\r\n"
         "[DESC001]\r\ncMunDescarga=3550308\r\nxMunDescarga=SAO PAULO\r\n"
         "[infCTe001001]\r\nchCTe=" + Chave("4125121122233300018157001000000001100000001") + "\r\n"
         "[infNFe001001]\r\nchNFe=" + Chave("4125121122233300018155001000000001100000001") + "\r\n"
         "[DESC002]\r\ncMunDescarga=3509502\r\nxMunDescarga=CAMPINAS\r\n"
         "[infCTe002001]\r\nchCTe=" + Chave("4125121122233300018157001000000002100000002") + "\r\n"
         "[infCTe002002]\r\nchCTe=" + Chave("4125121122233300018157001000000003100000003") + "\r\n"
         "[tot]\r\nqCTe=3\r\nqNFe=1\r\nvCarga=15000,50\r\ncUnid=01\r\nqCarga=1200,5\r\n"
         "[lacres001]\r\nnLacre=L-001\r\n[lacres002]\r\nnLacre=L-002\r\n"
         "[autXML01]\r\nCNPJCPF=11222333000181\r\n"
         "[infAdic]\r\ninfCpl=CARGA FRAGIL\r\ninfAdFisco=NADA\r\n";
}

}  // namespace orvo::monitor::teste
